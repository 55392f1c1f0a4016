/*
 * Lays out an event as a log entry: the path below the controller in the first 52 bytes, status
 * and qualifier next, and sense data from byte 56.
 */
#include "simulator/Event.h"

#include "simulator/devices/Sense.h"

namespace sim {
namespace {

constexpr std::size_t kRecordSize = 88, kSense = 56;
constexpr Field kStatus = u8(52), kQualifier = u8(53);
constexpr Field kFixedLba = be32(kSense + 3), kDescriptorLba = be64(kSense + 10);

}  // namespace

Bytes Event::record() const {
    Bytes record = storePath(belowController(path));
    put(record, kStatus, status);
    put(record, kQualifier, qualifier);
    putBytes(record, kSense,
             descriptorFormat ? Bytes{sense::kDescriptorFormat, category, code}
                              : sense::fixed(category, code));
    // Comes after the sense data, whose 18 fixed-format bytes would otherwise overwrite it.
    put(record, descriptorFormat ? kDescriptorLba : kFixedLba, lba);
    record.resize(kRecordSize);
    return record;
}

}  // namespace sim
