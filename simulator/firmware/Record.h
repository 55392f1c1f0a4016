#pragma once

#include "simulator/Bytes.h"

/// The RAID metadata record in a disk's reserved sector.
namespace sim::record {

constexpr std::string_view kSignature = "QUORVEX ARRAY";
constexpr std::uint32_t kAnyArray = 0xFFFFFFFF;
constexpr std::uint8_t kSynchronising = 0x01;  // in kFlags

constexpr std::size_t kName = 0x14, kNameSize = 16;
constexpr Field kVersion = u8(0x10), kRevision = u8(0x11), kSpareFlag = u8(0x12), kFlags = u8(0x13),
                kArrayId = le32(0x24), kBlocks = le32(0x2C), kMemberIndex = le16(0x3C),
                kMemberCount = le16(0x3E), kHeads = le16(0x40), kSectorsPerTrack = le16(0x42),
                kDataStripe = le16(0x46), kActivity = u8(0x49), kSpareCount = u8(0x4A),
                kPriority = u8(0x4B), kRedundancyStripe = le16(0x54), kMirrored = le16(0x56),
                kBlocksHigh = le32(0xF8);

/// Where a member's entry begins, and its fields.
constexpr std::size_t entry(std::size_t member) { return 0x5C + 20 * member; }
constexpr Field kState = le16(0), kCapacity = le32(4), kFirst = le32(8), kLast = le32(12),
                kChannel = le16(16), kDeviceId = le16(18);
constexpr std::size_t kTrailerSize = 36;

inline bool isSigned(const Bytes& record) {
    return slice(record, 0, kSignature.size()) == padded(kSignature, kSignature.size());
}

/// Whether it is the record of a member of that array.
inline bool isMemberOf(const Bytes& record, std::uint32_t arrayId) {
    return isSigned(record) && !get(record, kSpareFlag) && get(record, kArrayId) == arrayId;
}

}  // namespace sim::record
