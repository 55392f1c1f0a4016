/*
 * Answers which object of the storage tree an Addr names, judging purely by which of its eight IDs
 * are set. The constructors and the two factories only store IDs and check nothing, so a
 * meaningless combination can exist until getType() reports it as kInvalid. getType() works the
 * kind out afresh on each call, so it follows the setters without a stored kind to keep in step.
 * debug() prints that kind through debugHead() and then the raw IDs through debugIDs(); the two
 * halves are separate so that a derived class can print its own kind and put lines between them.
 */
#include "foundation/Addr.h"

#include <cinttypes>

namespace {

// Opens and closes a listing: debugHead() prints it first and debugIDs() prints it last. It
// carries its own newline, so the format strings put none after it.
constexpr char kRule[] = "-------------------------------------------------\n";

const char* labelOf(Addr::Kind kind) {
    switch (kind) {
        case Addr::kAdapter: return "ADAPTER";
        case Addr::kLogicalDrive: return "LOGICAL";
        case Addr::kDevice: return "DEVICE";
        case Addr::kChannel: return "CHANNEL";
        case Addr::kChunk: return "CHUNK";
        case Addr::kItem: return "ITEM (SAFTE or SESElement)";
        case Addr::kSASPhy: return "SAS PHY";
        case Addr::kLibrary: return "MEBRALIB";
        case Addr::kInvalid: return "INVALID";
        default: return "???";
    }
}

}  // namespace

// The other constructors defined in this file delegate here. The IDs are taken as they come,
// without a check that they fit together; getType() judges that later.
Addr::Addr(std::uint32_t adapterID, std::uint32_t arrayID, std::uint32_t logicalDriveID,
           std::uint32_t channelID, std::uint32_t deviceID, std::uint64_t chunkID,
           std::uint32_t itemID, std::uint32_t sasPhyID)
    : adapterID_(adapterID),
      arrayID_(arrayID),
      logicalDriveID_(logicalDriveID),
      channelID_(channelID),
      deviceID_(deviceID),
      chunkID_(chunkID),
      itemID_(itemID),
      sasPhyID_(sasPhyID) {}

// The record has no chunk, item or phy, so the default arguments leave those three unset.
Addr::Addr(const address& ids)
    : Addr(ids.adapterID, ids.arrayID, ids.logicalDriveID, ids.channelID, ids.deviceID) {}

// MAX_I64 takes the place of the source's chunk ID. With adapter 0, channel 1, device 2 and chunk
// 5 the source is a kChunk, while its copy is a kDevice and compares unequal to it. Declaring this
// constructor also suppresses the implicit move constructor, so passing by value, std::move and
// storage in a container drop the chunk ID too. Use assignment where the chunk must survive.
Addr::Addr(const Addr& other)
    : Addr(other.adapterID_, other.arrayID_, other.logicalDriveID_, other.channelID_,
           other.deviceID_, MAX_I64, other.itemID_, other.sasPhyID_) {}

// A logical drive is addressed without its array: with arrayID set as well, getType() would give
// kInvalid.
Addr Addr::ofLogicalDrive(std::uint32_t adapterID, std::uint32_t logicalDriveID) {
    return Addr(adapterID, MAX_LONG, logicalDriveID, MAX_LONG, MAX_LONG);
}

// Array and logical drive stay unset because getType() accepts neither of them together with a
// channel or a device.
Addr Addr::ofDevice(std::uint32_t adapterID, std::uint32_t channelID, std::uint32_t deviceID) {
    return Addr(adapterID, MAX_LONG, MAX_LONG, channelID, deviceID);
}

// Narrows the kind down step by step: first the adapter, then the array, then the logical drive,
// then the channel and device path. Each return relies on the tests above it, so the order
// matters. For example, adapter 0 with channel 1 and device 2 passes the array and logical drive
// tests, has a channel and a device, and ends as kDevice; adding item 3 makes it kItem.
Addr::Kind Addr::getType() const {
    const bool logicalDrive = isSet(logicalDriveID_), channel = isSet(channelID_),
               device = isSet(deviceID_), chunk = isSet(chunkID_), item = isSet(itemID_),
               phy = isSet(sasPhyID_);
    // The chunk is left out on purpose, since a chunk may belong to a logical drive as well as to
    // a device. Counting it here would turn the chunk of a logical drive into kInvalid.
    const bool physical = channel || device || item || phy;

    // Every valid kind needs an adapter, so a default-constructed or cleared address is kInvalid.
    if (!isSet(adapterID_)) return kInvalid;
    // An array stands alone under its adapter; any further ID makes the address contradictory.
    if (isSet(arrayID_)) return logicalDrive || chunk || physical ? kInvalid : kArray;
    if (logicalDrive) {
        if (physical) return kInvalid;
        return chunk ? kChunk : kLogicalDrive;
    }
    // Without a channel a device, chunk or item has nothing to hang from. A phy may sit directly
    // on the adapter, so adapter 0 with phy 3 is a kSASPhy.
    if (!channel) {
        if (device || chunk || item) return kInvalid;
        return phy ? kSASPhy : kAdapter;
    }
    if (!device) return kChannel;
    // From here on both channel and device are set. A chunk excludes an item and a phy, as no kind
    // combines them.
    if (chunk) return item || phy ? kInvalid : kChunk;
    // Tested before the item because a phy may belong to an item: with device, item and phy all
    // set the address names the phy. Swapping this with the next line would report such a phy as
    // kItem.
    if (phy) return kSASPhy;
    return item ? kItem : kDevice;
}

// getType() is not virtual, so this prints the kind as Addr sees it even when the object is an
// Addr2 reached through an Addr reference.
void Addr::debug(FILE* stream) const {
    debugHead(stream, getType());
    debugIDs(stream);
}

// The kind is passed in rather than worked out here, so that Addr2 can hand over the result of its
// own getType().
void Addr::debugHead(FILE* stream, Kind kind) {
    std::fprintf(stream, "%sType                =%s\n", kRule, labelOf(kind));
}

// Unset IDs are not blanked out; they appear as the numeric value of MAX_LONG or MAX_I64.
void Addr::debugIDs(FILE* stream) const {
    std::fprintf(stream,
                 "getAdapterID()      =%u\n"
                 "getArrayID()        =%u\n"
                 "getLogicalDriveID() =%u\n"
                 "getChannelID()      =%u\n"
                 "getDeviceID()       =%u\n",
                 adapterID_, arrayID_, logicalDriveID_, channelID_, deviceID_);
    // The chunk ID is 64 bits wide, and the conversion for that width differs between platforms,
    // hence PRIu64 instead of the %u used for the others.
    std::fprintf(stream, "getChunkID()        =%" PRIu64 "\n", chunkID_);
    std::fprintf(stream,
                 "getItemID()         =%u\n"
                 "getSASPhyID()       =%u\n%s",
                 itemID_, sasPhyID_, kRule);
}
