#pragma once

#include <cstdint>

class Addr;
class RaidObject;

/// Takes the attributes, elements and trees of the model, and decides their text. An operation with
/// a `name` appends one attribute to the element that is open.
class Writer {
public:
    virtual ~Writer() = default;

    virtual void writeChar(const char* name, char value) = 0;
    virtual void writeUChar(const char* name, unsigned char value) = 0;
    virtual void writeLong(const char* name, std::int32_t value) = 0;
    virtual void writeULong(const char* name, std::uint32_t value) = 0;
    virtual void writeShort(const char* name, std::int16_t value) = 0;
    virtual void writeUShort(const char* name, std::uint16_t value) = 0;
    virtual void writeInt(const char* name, std::int32_t value) = 0;
    virtual void writeUInt(const char* name, std::uint32_t value) = 0;
    virtual void writeUIntHex(const char* name, std::uint32_t value) = 0;
    virtual void writeFloat(const char* name, float value) = 0;
    virtual void writeDouble(const char* name, double value) = 0;
    virtual void writeU64(const char* name, std::uint64_t value) = 0;
    virtual void writeI64(const char* name, std::int64_t value) = 0;
    /// A block count or block address.
    virtual void writeBlockT(const char* name, std::uint64_t value) = 0;
    virtual void writeBool(const char* name, bool value) = 0;
    virtual void writeString(const char* name, const char* value) = 0;
    /// First clears bit 7 of each character, in the caller's text.
    virtual void writeASCIIString(const char* name, char* value) = 0;

    /// One element, without its children.
    virtual void writeObject(const RaidObject* object) = 0;
    virtual void writeObject(const RaidObject& object) = 0;
    virtual void writeObject(const Addr* addr) = 0;
    virtual void writeObject(const Addr& addr) = 0;

    /// An attribute for each ID that is set.
    virtual void writeAddr(const Addr* addr) = 0;
    virtual void writeAddrDefinedIDsOnly(const Addr& addr) = 0;
    virtual void writeAddr(const Addr& addr) = 0;

    /// An element with all below it.
    virtual void writeTree(const RaidObject* root) = 0;
    virtual void writeTree(const RaidObject& root) = 0;

    /// Appends `text`, which may be null, unchanged.
    virtual void writeRawString(const char* text) = 0;
    virtual void writeBinary(const char* name, const char* bytes, std::uint32_t count) = 0;
    /// Appends `text` unchanged.
    virtual void addTag(const char* text) = 0;
};
