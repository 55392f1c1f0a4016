#pragma once

#include "foundation/Ret.h"
#include "velk/changes/Records.h"

// What the operations on global spares, on dedicated spares and their activation agree on.

/// Of a spare: whether it is a dedicated one. Its array need not exist any more.
bool namesAnArray(const VelkHardDrive& drive);

/// How a record describes a spare.
RecordEntry spareEntry(const VelkHardDrive& spare);

bool namesDrive(const RecordEntry& entry, const VelkHardDrive& drive);

/// Has the controller take the drive as a spare, with the record that was just written to it.
Ret sendCreateSpare(const VelkHardDrive& drive, const ZyrMetaData& record);
Ret sendDeleteSpare(const VelkHardDrive& spare);
