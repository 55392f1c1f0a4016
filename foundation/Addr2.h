#pragma once

#include "foundation/Addr.h"
#include "foundation/Enums.h"

/// An address together with the type of the library that owns the object.
///
/// Copy construction leaves the chunk ID unset, as Addr's does. Both assignments leave the target's
/// chunk ID and SAS phy ID as they are.
class Addr2 : public Addr {
public:
    Addr2() = default;
    Addr2(EnumMebraLibType libType, std::uint32_t adapterID, std::uint32_t arrayID,
          std::uint32_t logicalDriveID, std::uint32_t channelID, std::uint32_t deviceID,
          std::uint64_t chunkID = MAX_I64, std::uint32_t itemID = MAX_LONG,
          std::uint32_t sasPhyID = MAX_LONG);
    Addr2(EnumMebraLibType libType, const address& ids) : Addr(ids), libType_(libType) {}
    Addr2(const Addr2&) = default;

    Addr2& operator=(const Addr2& other);
    /// Keeps the library type too.
    Addr2& operator=(const Addr& other);

    bool IsEqual2(const Addr2& other) const { return libType_ == other.libType_ && IsEqual(other); }
    bool operator==(const Addr2& other) const { return IsEqual2(other); }
    /// Compares the eight IDs only.
    bool operator==(const Addr& other) const { return IsEqual(other); }

    void clear();

    EnumMebraLibType getMebraLibType() const { return libType_; }
    void setMebraLibType(EnumMebraLibType libType) { libType_ = libType; }

    Kind getType() const;
    bool isValid() const { return getType() != kInvalid; }

    const char* typeName() const { return "Addr2"; }

    void debug(FILE* stream) const;

private:
    EnumMebraLibType libType_ = EnumMebraLibType::None;
};
