#pragma once

#include "foundation/Enums.h"

/// The members of a RAID 1, and of each group of a RAID 10.
constexpr int kCopiesInMirror = 2;

constexpr bool isStriped(EnumRaidLevel level) {
    return level == EnumRaidLevel::Raid0 || level == EnumRaidLevel::Raid10;
}

constexpr bool isMirrored(EnumRaidLevel level) {
    return level == EnumRaidLevel::Raid1 || level == EnumRaidLevel::Raid10;
}
