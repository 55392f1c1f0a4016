/*
 * Adds the owning library's type to an address and lets that type decide validity. Without a
 * library type an Addr2 is kInvalid whatever its IDs say; with one it is valid even if the IDs
 * name nothing, and then counts as kLibrary. Nothing here is virtual, so a call through an Addr
 * reference gets Addr's answers, without the library type. Both assignments go through the
 * overload that takes an Addr, which holds the list of IDs that are carried over.
 */
#include "foundation/Addr2.h"

Addr2::Addr2(EnumMebraLibType libType, std::uint32_t adapterID, std::uint32_t arrayID,
             std::uint32_t logicalDriveID, std::uint32_t channelID, std::uint32_t deviceID,
             std::uint64_t chunkID, std::uint32_t itemID, std::uint32_t sasPhyID)
    : Addr(adapterID, arrayID, logicalDriveID, channelID, deviceID, chunkID, itemID, sasPhyID),
      libType_(libType) {}

// Assigns the library type here and leaves the IDs to the other overload.
Addr2& Addr2::operator=(const Addr2& other) {
    libType_ = other.libType_;
    // The cast selects the overload for Addr. Without it this operator would call itself without
    // end.
    return *this = static_cast<const Addr&>(other);
}

// Copies ID by ID through the setters instead of calling Addr's assignment, which would overwrite
// the chunk ID and the SAS phy ID as well. A target with chunk 5 still has chunk 5 afterwards,
// whatever the source held.
Addr2& Addr2::operator=(const Addr& other) {
    setAdapterID(other.getAdapterID());
    setArrayID(other.getArrayID());
    setLogicalDriveID(other.getLogicalDriveID());
    setChannelID(other.getChannelID());
    setDeviceID(other.getDeviceID());
    setItemID(other.getItemID());
    return *this;
}

void Addr2::clear() {
    // Uses Addr's own assignment inside, so it resets all eight IDs, including the chunk and phy
    // IDs that the assignments of this class leave alone.
    Addr::clear();
    libType_ = EnumMebraLibType::None;
}

// The library type is tested first. With a type set, the result is never kInvalid, so isValid()
// comes down to whether there is a library type.
Addr::Kind Addr2::getType() const {
    if (libType_ == EnumMebraLibType::None) return kInvalid;
    // The Addr:: qualifiers are needed: a plain isValid() or getType() would lead back into this
    // method and recurse without end. A library type with all IDs unset gives kLibrary; with only
    // the adapter set it gives kAdapter.
    return Addr::isValid() ? Addr::getType() : kLibrary;
}

// Follows the layout of Addr::debug() but passes this class's kind and puts the library type
// between the head and the IDs.
void Addr2::debug(FILE* stream) const {
    debugHead(stream, getType());
    std::fprintf(stream, "getMebraLibType()     =%u\n", codeOf(libType_));
    debugIDs(stream);
}
