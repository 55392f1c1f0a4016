#pragma once

#include <cstdint>

#include "foundation/LDTree.h"
#include "foundation/Ret.h"
#include "transport/metadata/ZyrMetaData.h"

class VelkAdapter;
class VelkHardDrive;

// Making and writing the metadata records of a controller's drives and arrays.

/// What every new record starts from: signature, version and drive geometry.
ZyrMetaData signedRecord(const VelkAdapter& adapter);

/// Whether it is a record of ours that makes its drive a spare, global or dedicated.
bool isSpareRecord(const ZyrMetaData& record);

/// The present time, as records hold it.
std::uint32_t recordTime();

/// What a record says about one member or spare.
struct RecordEntry {
    std::uint16_t state = 0;
    std::uint32_t capacity = 0;
    std::uint32_t firstBlock = 0;
    std::uint32_t lastBlock = 0;
    std::uint16_t channelID = 0;
    std::uint16_t deviceID = 0;

    bool operator==(const RecordEntry&) const = default;
};

/// An entry outside the record reads as zeros and is not written.
RecordEntry getEntry(ZyrMetaData& record, int index);
void setEntry(ZyrMetaData& record, int index, const RecordEntry& entry);

/// Writes through the drive's physical path, or through `path`.
Ret writeRecord(const VelkHardDrive& drive, const ZyrMetaData& record);
Ret writeRecord(int adapterID, const _LDTree& path, const ZyrMetaData& record);

/// Writes the drive its copy of an array's record, in which it is entry `index`.
Ret writeMemberRecord(const VelkHardDrive& drive, ZyrMetaData& record, int index);
