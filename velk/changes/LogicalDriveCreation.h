#pragma once

#include <cstdint>
#include <string_view>

#include "foundation/Ret.h"

class LogicalDriveSpec;
class VelkAdapter;

/// VelkBasicLogicalDrive::createLogicalDrive(), with `alias` in place of the name in `spec`. All 16
/// characters that a record has room for are kept. The new logical drive carries `arrayID` as its
/// unique ID, which the caller has found free; a new one is drawn for 0.
Ret createWithAlias(VelkAdapter& adapter, LogicalDriveSpec& spec, std::string_view alias,
                    std::uint32_t arrayID = 0);
