// Whether a drive's partition table is in use. Any doubt counts against overwriting the drive.

#include <algorithm>
#include <array>

#include "foundation/Buffer.h"
#include "transport/scsi/ZyrReadDevice.h"
#include "velk/device/VelkHardDrive.h"

namespace {

using enum EnumLogicalDriveHasPartition;

constexpr std::size_t kSectorSize = ZyrReadDevice::kSectorSize;

namespace mbr {

constexpr std::uint32_t kLba = 0;
constexpr std::size_t kSignature = 510;
constexpr std::uint16_t kBootSignature = 0xAA55;
// The type bytes lie at 450, 466, 482 and 498. The four entries end at 510, where the signature
// begins.
constexpr std::size_t kEntries = 446, kEntryCount = 4, kEntrySize = 16, kType = 4;
constexpr std::uint8_t kUnused = 0, kProtective = 0xEE;

}  // namespace mbr

namespace gpt {

constexpr std::uint32_t kHeaderLba = 1;
constexpr std::string_view kSignature = "EFI PART";
constexpr std::size_t kRevision = 8, kEntriesLba = 72, kEntryCount = 80, kEntrySize = 84;
constexpr std::uint32_t kKnownRevision = 0x00010000;
constexpr std::uint32_t kMinEntrySize = 128;
// Bounds the memory and the number of single-sector reads that a header can ask for. A table of
// 128 entries of 128 bytes takes 16 KiB.
constexpr std::uint64_t kMaxTableSize = 1 << 20;

/// A partition type as it lies on the disk, at the start of its entry.
using Guid = std::array<std::uint8_t, 16>;

constexpr Guid kUnused{};
/// E3C9E316-0B5C-4DB8-817D-F92DF00215AE, the Microsoft reserved partition, which holds no data.
constexpr Guid kReserved = {0x16, 0xE3, 0xC9, 0xE3, 0x5C, 0x0B, 0xB8, 0x4D,
                            0x81, 0x7D, 0xF9, 0x2D, 0xF0, 0x02, 0x15, 0xAE};

}  // namespace gpt

struct Sectors {
    std::uint32_t adapterID;
    const _LDTree& path;

    /// Empty unless all of them could be read.
    Buffer read(std::uint32_t lba, std::uint32_t count = 1) const {
        Buffer bytes(count * kSectorSize);
        for (std::uint32_t i = 0; i < count && !bytes.empty(); ++i) {
            const ZyrReadDevice request(adapterID, path, lba + i);
            // One failed sector discards those read before it, so no caller judges a table with
            // gaps.
            if (!request.isCommandOK()) return {};
            bytes.mutableView().setBytes(i * kSectorSize, request.getZyronaData());
        }
        return bytes;
    }
};

bool holdsData(ByteView entry) {
    gpt::Guid type;
    entry.copyTo(type.data(), type.size());
    return type != gpt::kUnused && type != gpt::kReserved;
}

EnumLogicalDriveHasPartition judgeGpt(const Sectors& sectors) {
    const Buffer sector = sectors.read(gpt::kHeaderLba);
    const ByteView header = sector.view();
    if (header.text(0, gpt::kSignature.size()) != gpt::kSignature) return Unknown;
    if (header.le32(gpt::kRevision) != gpt::kKnownRevision) return Unknown;

    const std::uint32_t entrySize = header.le32(gpt::kEntrySize);
    // One factor is widened before the multiplication. In 32 bits, 128 bytes times 33,554,432
    // entries would wrap to 0 and pass the limit.
    const std::uint64_t tableSize = std::uint64_t{entrySize} * header.le32(gpt::kEntryCount);
    if (entrySize < gpt::kMinEntrySize || tableSize > gpt::kMaxTableSize) return Unknown;

    // A read names its sector in 32 bits.
    const std::uint64_t lba = header.le64(gpt::kEntriesLba);
    // Rounds up, so that a partly filled last sector is read too. With 512-byte sectors, 16,384
    // bytes take 32 sectors and 16,385 take 33.
    const std::uint32_t sectorCount = (tableSize + kSectorSize - 1) / kSectorSize;
    // `lba` is checked alone first, which keeps the sum from overflowing. The table may end with
    // the last sector that 32 bits can name, but not beyond it.
    if (lba > UINT32_MAX || lba + sectorCount > UINT32_MAX + 1ull) return Unknown;

    const Buffer table = sectors.read(lba, sectorCount);
    if (!table.view().holds(0, tableSize)) return Unknown;
    // Steps by the size that the header gives, which may be more than 128. The first entry that
    // holds data settles the answer.
    for (std::uint64_t offset = 0; offset < tableSize; offset += entrySize) {
        if (holdsData(table.view().sub(offset))) return Yes;
    }
    return No;
}

}  // namespace

EnumLogicalDriveHasPartition VelkHardDrive::hasOSPartition(std::uint32_t adapterID,
                                                           const _LDTree& path) {
    const Sectors sectors{adapterID, path};
    const Buffer sector = sectors.read(mbr::kLba);
    if (sector.empty()) return Unknown;
    // A sector that was read but lacks the signature holds no table, unlike an unreadable one,
    // which is Unknown.
    if (sector.view().le16(mbr::kSignature) != mbr::kBootSignature) return No;

    bool inUse = false;
    for (std::size_t i = 0; i < mbr::kEntryCount; ++i) {
        const std::uint8_t type =
            sector.view().u8(mbr::kEntries + i * mbr::kEntrySize + mbr::kType);
        // A protective entry in any of the four slots leaves the answer to the GPT, even if an
        // earlier slot was in use.
        if (type == mbr::kProtective) return judgeGpt(sectors);
        inUse |= type != mbr::kUnused;
    }
    return inUse ? Yes : No;
}
