#pragma once

#include <cstdint>

#include "transport/config/ZyrDeviceDef.h"
#include "transport/zyrona/LinuxZyronaCommand.h"

/// Reads one slice of the list of a channel's physical devices. Sent by the constructor; after a
/// failure the list is empty.
class ZyrAdapterPhysDevicePage : public LinuxZyronaCommand {
public:
    /// The most records that one reply yields.
    static constexpr std::uint16_t kMaxSCSIDevices = 85, kMaxSASDevices = 32;

    ZyrAdapterPhysDevicePage(int adapterID, const _LDTree& channelPath, std::uint8_t slice);

    void getPage(std::uint8_t slice);

    std::uint16_t getPhysDevCount() const { return reply().le16(kCount); }
    std::uint8_t getPhysDevType() const { return reply().u8(kRecordType); }
    std::uint8_t getPhysDevSize() const { return reply().u8(kRecordSize); }

    /// The kind of channel decides which of the two applies. Where there is no such record, they
    /// answer false and leave `device` alone.
    bool getSCSIDevice(std::uint16_t index, ZyrDeviceDef& device) const;
    bool getSASDevice(std::uint16_t index, ZyrDeviceDef& device) const;

private:
    static constexpr std::size_t kCount = 0, kRecordType = 2, kRecordSize = 3, kFirstRecord = 4;

    template <typename Record>
    bool readDevice(std::uint16_t index, std::uint16_t limit, ZyrDeviceDef& device) const;
};
