/*
 * Simulates a disk on top of the plain device, with sector contents, bad sectors, failure
 * prediction and mode pages. Disk::execute() sends reads and writes to transfer() and the mode
 * commands to modeSense() and modeSelect(), and leaves what it does not know to Device::execute().
 * Sectors are kept in a map that holds just those written. What modeSelect() changes, the write
 * cache and the nexus loss time, shows up in the next modeSense().
 */
#include "simulator/devices/Disk.h"

#include "simulator/devices/Sense.h"

namespace sim {
namespace {

constexpr std::uint8_t kCachingPage = 0x08, kPortPage = 0x19, kExceptionsPage = 0x1C;
constexpr std::uint8_t kPageCodeMask = 0x3F, kSubpageFormat = 0x40, kSavable = 0x80;
constexpr std::uint8_t kSasProtocol = 6, kPhySubpage = 1, kWriteCacheEnable = 0x04;
constexpr std::size_t kModeHeaderSize = 4, kBlockDescriptorSize = 8;
constexpr Field kDescriptorLength = u8(3), kAllocationLength = u8(4);
// In their mode pages.
constexpr Field kCacheFlags = u8(2), kProtocol = u8(2), kNexusLossTime = be16(4);

// The length leaves out the two bytes in front: a caching page of length 18 takes 20 bytes and
// starts with 0x88.
Bytes modePage(std::uint8_t code, std::uint8_t length) {
    Bytes page{static_cast<std::uint8_t>(kSavable | code), length};
    page.resize(page.size() + length);
    return page;
}

Bytes modeParameters(const Bytes& page, bool withBlockDescriptor) {
    constexpr Field kDataLength = u8(0), kBlockLength = be24(9);
    Bytes data(kModeHeaderSize);
    if (withBlockDescriptor) {
        put(data, kDescriptorLength, kBlockDescriptorSize);
        // Filling bytes 9 to 11 also completes the 12 bytes of header and descriptor, so the page
        // is appended in the right place.
        put(data, kBlockLength, kSectorSize);
    }
    append(data, page);
    // Set last, as it counts everything behind itself: 4 + 8 + 20 bytes with a caching page give
    // 31.
    put(data, kDataLength, data.size() - 1);
    return data;
}

}  // namespace

// A sector that was never written reads as zeros.
Bytes Disk::sector(std::uint64_t lba) const {
    const auto found = sectors.find(lba);
    return found == sectors.end() ? Bytes(kSectorSize) : found->second;
}

// Checks neither the disk's size nor bad sectors; for requests, transfer() has done so before.
void Disk::write(std::uint64_t lba, const Bytes& data) {
    for (std::size_t offset = 0; offset < data.size(); offset += kSectorSize) {
        sectors[lba++] = slice(data, offset, kSectorSize);
    }
}

// Replaces the whole of sector 0, and with it any earlier partition entry. The partition runs from
// block 2048 to the end of the disk, which must therefore be larger than that.
void Disk::partition(std::uint8_t partitionType) {
    constexpr Field kType = u8(450), kStart = le32(454), kSize = le32(458), kSignature = be16(510);
    constexpr std::uint32_t kUsualStart = 2048;
    Bytes bootRecord;
    put(bootRecord, kType, partitionType);
    put(bootRecord, kStart, kUsualStart);
    put(bootRecord, kSize, blocks - kUsualStart);
    put(bootRecord, kSignature, 0x55AA);
    write(0, bootRecord);
}

Reply Disk::execute(const Request& request) {
    constexpr std::uint8_t kFailurePredicted = 0x5D;
    // For a mode select the same byte gives the length of the parameters sent.
    const std::size_t room = get(request.cdb, kAllocationLength);
    switch (request.op) {
        case Op::Read:
        case Op::Write: return transfer(request);
        case Op::ModeSense: return cutTo(room, modeSense(request.cdb));
        case Op::ModeSelect: return modeSelect(slice(request.data, 0, room));
        case Op::RequestSense:
            return cutTo(room, success(sense::fixed(sense::kNoSense,
                                                    predictsFailure ? kFailurePredicted : 0)));
        case Op::ReadCapacity: {
            constexpr Field kLastBlock = be32(0), kBlockLength = be32(4);
            Bytes data;
            // The number of the last block, not the count: 143,374,000 blocks give 143,373,999. A
            // disk too large for the field reports its highest value.
            put(data, kLastBlock, std::min<std::uint64_t>(blocks - 1, UINT32_MAX));
            put(data, kBlockLength, kSectorSize);
            return success(data);
        }
        default: return Device::execute(request);
    }
}

Reply Disk::transfer(const Request& request) {
    constexpr Field kLba = be32(2), kCount = be16(7);
    const std::uint64_t first = get(request.cdb, kLba), count = get(request.cdb, kCount);
    const bool writing = request.op == Op::Write;

    if (!ready) return sense::notReady();
    // Applies to reads as well: the data area must match the block count exactly. A count of 0
    // with no data passes.
    if (count * kSectorSize != request.data.size()) return sense::invalidCommandField();
    if (first + count > blocks) return sense::outOfRange();
    // The two bounds differ exactly when a bad sector lies in the range. With sector 10 bad,
    // blocks 8 and 9 pass, since both bounds point to 10, but blocks 8 to 10 fail. The check
    // precedes the transfer, so a failed write stores nothing.
    if (badSectors.lower_bound(first) != badSectors.lower_bound(first + count)) {
        return writing ? sense::writeError() : sense::readError();
    }

    Bytes data;
    if (writing) {
        write(first, request.data);
    } else {
        for (std::uint64_t lba = first; lba < first + count; ++lba) append(data, sector(lba));
    }
    return success(data);
}

Reply Disk::modeSense(const Bytes& cdb) const {
    constexpr std::uint8_t kNoBlockDescriptor = 0x08, kChangeableValues = 1;
    // Byte 2 holds the page code in its low six bits and the kind of values wanted in the top two:
    // 0x48 asks for the changeable values of page 0x08.
    const std::uint8_t code = cdb[2] & kPageCodeMask, subpage = cdb[3];
    const bool wantsMask = cdb[2] >> 6 == kChangeableValues;

    Bytes page;
    if (code == kPortPage && subpage == kPhySubpage) {
        page = phyPage();
    } else if (code == kPortPage && subpage == 0) {
        page = modePage(code, 6);
        put(page, kProtocol, kSasProtocol);
        // In a mask, set bits mark what modeSelect() accepts: all 16 if the time can be changed,
        // otherwise none.
        put(page, kNexusLossTime, wantsMask ? nexusLossTimeChangeable * UINT16_MAX : nexusLossTime);
    } else if (code == kCachingPage && subpage == 0) {
        page = modePage(code, 18);
        put(page, kCacheFlags, (wantsMask ? writeCacheChangeable : writeCache) * kWriteCacheEnable);
    } else if (code == kExceptionsPage && subpage == 0) {
        page = modePage(code, 10);
    } else {
        return sense::invalidCommandField();
    }
    return success(modeParameters(page, !(cdb[1] & kNoBlockDescriptor)));
}

Bytes Disk::phyPage() const {
    constexpr Field kPageLength = be16(2), kPhyCount = u8(7);
    constexpr std::size_t kDescriptorSize = 48;
    constexpr Field kPhyId = u8(1), kAttachedType = u8(4), kRate = u8(5), kInitiators = u8(6),
                    kAddress = be64(8), kAttachedAddress = be64(16), kAttachedPhy = u8(24),
                    kMinimumRates = u8(32), kMaximumRates = u8(33);
    constexpr std::uint8_t kEndDevice = 0x10, kSspStpSmp = 0x0E;

    Bytes page{kSavable | kSubpageFormat | kPortPage, kPhySubpage};
    // Byte 7 ends the page's header, so the descriptors begin at byte 8.
    put(page, kPhyCount, phys);
    for (int phy = 0; phy < phys; ++phy) {
        Bytes descriptor(kDescriptorSize);
        put(descriptor, kPhyId, phy);
        put(descriptor, kAttachedType, kEndDevice);
        put(descriptor, kRate, linkRate(fast));
        put(descriptor, kInitiators, kSspStpSmp);
        // Each phy has an address of its own, counted up from the device's.
        put(descriptor, kAddress, sasAddress + phy);
        put(descriptor, kAttachedAddress, attachedAddress);
        put(descriptor, kAttachedPhy, port);
        // The lower limit is 0x88 for any disk; the upper one is 0x99 if the disk is fast.
        put(descriptor, kMinimumRates, linkRateLimits(false));
        put(descriptor, kMaximumRates, linkRateLimits(fast));
        append(page, descriptor);
    }
    // Known only now that the descriptors are in. It leaves out the first four bytes: two phys
    // make 8 + 96 bytes and a length of 100.
    put(page, kPageLength, page.size() - kPageLength.offset - kPageLength.size);
    return page;
}

Reply Disk::modeSelect(const Bytes& parameters) {
    // The header's data length and the page's "savable" bit are reserved on the way in.
    if (get(parameters, u8(0)) != 0) return sense::invalidParameter();
    // Skips the header and a block descriptor, if there is one. Six bytes reach to the end of the
    // nexus loss time, the furthest field used below.
    const Bytes page = slice(parameters, kModeHeaderSize + get(parameters, kDescriptorLength),
                             kNexusLossTime.offset + kNexusLossTime.size);

    // Compared without a mask, so a page returned just as modeSense() gave it, starting with 0x88,
    // is refused until the caller clears the top bit. A page whose setting cannot be changed is
    // refused too.
    if (page[0] == kCachingPage && writeCacheChangeable) {
        // The other cache flags are ignored.
        writeCache = get(page, kCacheFlags) & kWriteCacheEnable;
    } else if (page[0] == kPortPage && nexusLossTimeChangeable) {
        nexusLossTime = get(page, kNexusLossTime);
    } else {
        return sense::invalidParameter();
    }
    return success();
}

}  // namespace sim
