#pragma once

#include <cstdint>
#include <cstdio>

#include "foundation/Unset.h"

/// The five common IDs as a plain record.
struct address {
    std::uint32_t adapterID;
    std::uint32_t arrayID;
    std::uint32_t logicalDriveID;
    std::uint32_t channelID;
    std::uint32_t deviceID;
};

/// The address of one object of the tree. Which of its eight IDs are set tells what it names.
///
/// Copy construction leaves the chunk ID unset, so a copy of a chunk's address names the chunk's
/// owner. Assignment copies all eight IDs.
class Addr {
public:
    enum Kind : std::uint8_t {
        kAdapter = 0,       ///< adapter
        kArray = 1,         ///< adapter, array
        kLogicalDrive = 2,  ///< adapter, logical drive
        kDevice = 3,        ///< adapter, channel, device
        kChannel = 4,       ///< adapter, channel
        kChunk = 5,         ///< a logical drive or a device, and a chunk
        kItem = 6,          ///< a device and one of its SAF-TE or SES elements
        kSASPhy = 7,        ///< an adapter, a device or an item, and a phy
        kLibrary = 10,      ///< Addr2 only: a library type and no valid address
        kInvalid = 20,
    };

    Addr() = default;
    explicit Addr(std::uint32_t adapterID) : adapterID_(adapterID) {}
    Addr(std::uint32_t adapterID, std::uint32_t arrayID, std::uint32_t logicalDriveID,
         std::uint32_t channelID, std::uint32_t deviceID, std::uint64_t chunkID = MAX_I64,
         std::uint32_t itemID = MAX_LONG, std::uint32_t sasPhyID = MAX_LONG);
    explicit Addr(const address& ids);
    Addr(const Addr& other);
    Addr& operator=(const Addr&) = default;

    static Addr ofLogicalDrive(std::uint32_t adapterID, std::uint32_t logicalDriveID);
    static Addr ofDevice(std::uint32_t adapterID, std::uint32_t channelID, std::uint32_t deviceID);

    bool operator==(const Addr&) const = default;
    bool IsEqual(const Addr& other) const { return *this == other; }

    void clear() { *this = Addr(); }

    std::uint32_t getAdapterID() const { return adapterID_; }
    std::uint32_t getArrayID() const { return arrayID_; }
    std::uint32_t getLogicalDriveID() const { return logicalDriveID_; }
    std::uint32_t getChannelID() const { return channelID_; }
    std::uint32_t getDeviceID() const { return deviceID_; }
    std::uint64_t getChunkID() const { return chunkID_; }
    std::uint32_t getItemID() const { return itemID_; }
    std::uint32_t getSASPhyID() const { return sasPhyID_; }

    void setAdapterID(std::uint32_t id) { adapterID_ = id; }
    void setArrayID(std::uint32_t id) { arrayID_ = id; }
    void setLogicalDriveID(std::uint32_t id) { logicalDriveID_ = id; }
    void setChannelID(std::uint32_t id) { channelID_ = id; }
    void setDeviceID(std::uint32_t id) { deviceID_ = id; }
    void setChunkID(std::uint64_t id) { chunkID_ = id; }
    void setItemID(std::uint32_t id) { itemID_ = id; }
    void setSASPhyID(std::uint32_t id) { sasPhyID_ = id; }

    Kind getType() const;
    bool isValid() const { return getType() != kInvalid; }

    const char* typeName() const { return "Addr"; }
    const char* serializedName() const { return "Addr"; }

    /// Lists the kind and the IDs on `stream`.
    void debug(FILE* stream) const;

protected:
    static void debugHead(FILE* stream, Kind kind);
    void debugIDs(FILE* stream) const;

private:
    std::uint32_t adapterID_ = MAX_LONG;
    std::uint32_t arrayID_ = MAX_LONG;
    std::uint32_t logicalDriveID_ = MAX_LONG;
    std::uint32_t channelID_ = MAX_LONG;
    std::uint32_t deviceID_ = MAX_LONG;
    std::uint64_t chunkID_ = MAX_I64;
    std::uint32_t itemID_ = MAX_LONG;
    std::uint32_t sasPhyID_ = MAX_LONG;
};
