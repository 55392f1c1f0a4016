#pragma once

#include "foundation/Enums.h"
#include "foundation/LDTree.h"
#include "foundation/Ret.h"

/// Blocks the host's I/O to the logical drive at `path` and starts its initialisation. The block
/// lasts until the event that reports the end has been taken in, or is lifted at once if no
/// initialisation runs. A priority that cannot be set is reported, but the task goes on.
Ret startInitialisation(int adapterID, const _LDTree& path, EnumInitMethod method,
                        EnumPriorityLevel priority);

/// Whether the controller runs an initialisation of the logical drive at `path` now; false where it
/// cannot tell.
bool isBeingInitialised(int adapterID, const _LDTree& path);
