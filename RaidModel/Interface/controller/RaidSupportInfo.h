#pragma once

#include <cstdint>
#include <vector>

#include "foundation/Enums.h"

class XmlAttributeList_C;

/// What a controller can do at one RAID level.
struct RaidSupportInfo {
    EnumRaidLevel raidLevel = EnumRaidLevel::Unset;
    std::int32_t minStripeSize = 1;
    std::int32_t maxStripeSize = 1;
    std::int32_t minMembers = 0;
    std::int32_t maxMembers = 0;
    std::int32_t maxDedicatedSpares = 0;
    /// The levels to which a logical drive of this level can be expanded or migrated.
    std::vector<EnumRaidLevel> migrationLevels;

    bool operator==(const RaidSupportInfo&) const = default;
};

/// One record for each level that the attributes of a "Controller" element offer. The striped
/// levels get the given stripe sizes.
std::vector<RaidSupportInfo> readRaidSupport(const XmlAttributeList_C& attributes,
                                             std::int32_t minStripeSize,
                                             std::int32_t maxStripeSize);
