#pragma once

// What every change asks about a drive before it writes to it.

#include "foundation/Ret.h"

class VelkHardDrive;

/// Whether the drive is part of a logical drive, in service or not. Its record must not be touched.
bool isMember(const VelkHardDrive& drive);

bool isSpare(const VelkHardDrive& drive);

/// Refuses a drive that holds a partition or is not ready.
Ret checkUsable(const VelkHardDrive& drive);
