#pragma once

#include <string_view>

#include "foundation/Ret.h"

class LogicalDriveSpec;
class VelkAdapter;

/// VelkBasicLogicalDrive::createLogicalDrive(), with `alias` in place of the name in `spec`. All 16
/// characters that a record has room for are kept.
Ret createWithAlias(VelkAdapter& adapter, LogicalDriveSpec& spec, std::string_view alias);
