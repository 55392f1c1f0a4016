#pragma once

// What every change asks about a drive before it writes to it.

#include <cstdint>
#include <optional>

#include "foundation/Ret.h"

class VelkHardDrive;

/// Whether the drive is part of a logical drive, in service or not. Its record must not be touched.
bool isMember(const VelkHardDrive& drive);

bool isSpare(const VelkHardDrive& drive);

/// Whether the drive sits on a SAS controller's channel, SAS or SATA: there its unit is listed by
/// the drive's own channel and ID, and its record is reached by its unit. On SCSI and SATA
/// controllers a unit may report another drive's ID, and the record lies behind the drive's port.
bool isOnSAS(const VelkHardDrive& drive);

/// Whether the drive's port reaches the drive that the controller has at its logical path now: on
/// SCSI and SATA controllers the firmware moves a drive's unit with it, but its port leads to
/// whatever drive is cabled there. Asks the controller only where the two paths differ; none if it
/// names no drive at the logical path.
std::optional<bool> portReachesDrive(const VelkHardDrive& drive);

/// Whether `blocks` sectors from `firstBlock` lie on the drive, within the sectors that a record
/// can address, and clear of the sectors reserved at either end, which hold the drive's record.
bool holdsExtent(const VelkHardDrive& drive, std::uint64_t firstBlock, std::uint64_t blocks);

/// Refuses a drive that holds a partition or is not ready.
Ret checkUsable(const VelkHardDrive& drive);
