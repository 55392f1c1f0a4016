#pragma once

#include <cstddef>
#include <string>

#include "foundation/LDTree.h"

/// What the drive at `path` says it is, asked now in one request: the serial number of its unit
/// serial number page, printable, at most kMaxIdentity characters. Empty when the drive does not
/// answer or has no such page, which proves nothing either way.
std::string identityAt(int adapterID, const _LDTree& path);

inline constexpr std::size_t kMaxIdentity = 80;
