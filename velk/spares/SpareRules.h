#pragma once

#include <functional>

#include "foundation/Ret.h"
#include "velk/changes/Records.h"

// What the operations on global spares, on dedicated spares and their activation agree on.

class ArrayRecord;
class VelkAdapter;

/// Of a spare: whether it is a dedicated one. Its array need not exist any more.
bool namesAnArray(const VelkHardDrive& drive);
/// Of a spare: whether `record`, read through its port, is its own: a spare's, for the array that
/// it stands by for, or for every array. The controller's list proves that a spare stands by at
/// the port, not that the record there is the spare's.
bool isOwnRecord(const ZyrMetaData& record, const VelkHardDrive& spare);

/// How a record describes a spare.
RecordEntry spareEntry(const VelkHardDrive& spare);

bool namesDrive(const RecordEntry& entry, const VelkHardDrive& drive);

/// Has the controller take the drive as a spare, with the record that was just written to it.
Ret sendCreateSpare(const VelkHardDrive& drive, const ZyrMetaData& record);
/// Has the controller give the spare up. A failure counts only where the controller may still have
/// the spare: the answer may have been lost after it gave the spare up.
Ret retireSpare(const VelkHardDrive& spare);
/// The same for the spare that the controller lists at `path`, standing by for `arrayID`.
Ret retireSpareAt(VelkAdapter& adapter, const _LDTree& path, std::uint32_t arrayID);

/// Makes `spare` the spare of the array whose record is `record`, read now and with a free spare
/// slot, once the spare and the members in service are confirmed: enters it in the slot, writes the
/// record to the members and to the spare, and has the controller take it. Until the controller
/// has, a failure calls `restoreRecords`, which gives every drive back the record it held. Blocks
/// the spare's host I/O, and keeps the block once the controller has taken it.
Ret dedicateSpare(const VelkHardDrive& spare, ArrayRecord& record,
                  const std::function<void()>& restoreRecords);
