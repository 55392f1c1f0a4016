#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "foundation/LDTree.h"
#include "foundation/Ret.h"

class LogicalDriveSpec;
class VelkAdapter;
class ZyrMetaData;

/// VelkBasicLogicalDrive::createLogicalDrive(), with `alias` in place of the name in `spec`. All 16
/// characters that a record has room for are kept. The new logical drive carries `arrayID` as its
/// unique ID, which the caller has found free; a new one is drawn for 0. `mark`, if given, changes
/// the new record before it is written to the members.
Ret createWithAlias(VelkAdapter& adapter, LogicalDriveSpec& spec, std::string_view alias,
                    std::uint32_t arrayID = 0,
                    const std::function<void(ZyrMetaData&)>& mark = nullptr);

/// What a creation sends after the definition: the write cache and the initialisation that `spec`
/// asks for, on the logical drive at `path`.
Ret setUpLogicalDrive(VelkAdapter& adapter, const _LDTree& path, const LogicalDriveSpec& spec);
