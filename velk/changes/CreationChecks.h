#pragma once

#include <cstdint>
#include <vector>

#include "foundation/Ret.h"

class LogicalDriveSpec;
class VelkAdapter;
class VelkHardDrive;

/// Checks a request for a logical drive against the controller's capabilities and the drives of its
/// tree, and gives the drive of each chunk in `members`. Changes nothing on the controller.
Ret checkCreation(VelkAdapter& adapter, const LogicalDriveSpec& spec,
                  std::vector<VelkHardDrive*>& members);

/// The blocks that the host gets. `spec` must have a chunk.
std::uint64_t totalBlocks(const LogicalDriveSpec& spec);
