#pragma once

#include <cstdint>

#include "transport/zyrona/LinuxZyronaCommand.h"

/// Reads what a logical device is doing: its background task, its state and its members' states.
/// Sent by the constructor; after a failure every field reads 0.
class ZyrDeviceFuncPage : public LinuxZyronaCommand {
public:
    enum Function : std::uint8_t { kVerify = 1, kRebuild = 2, kInitialize = 3, kOtherTask = 4 };
    /// Of getDF_PhysState().
    enum MemberState : std::uint16_t { kOutOfService = 1, kRebuilding = 3 };

    ZyrDeviceFuncPage(int adapterID, const _LDTree& devicePath);

    void getPage();

    std::uint8_t getDF_Function() const { return reply().u8(0x00); }
    std::uint8_t getDF_Priority() const { return reply().u8(0x01); }
    std::uint32_t getDF_EndPoint() const { return reply().le32(0x04); }
    std::uint32_t getDF_CrntPoint() const { return reply().le32(0x08); }
    std::uint16_t getDF_ArrayState() const { return reply().le16(0x0C); }
    std::uint16_t getDF_ArraySubState() const { return reply().le16(0x0E); }
    std::uint16_t getDF_ArrayAccessType() const { return reply().le16(0x10); }
    std::uint16_t getDF_Convertible() const { return reply().le16(0x12); }
    std::uint32_t getDF_EndPointHigh() const { return reply().le32(0x20); }
    std::uint32_t getDF_CrntPointHigh() const { return reply().le32(0x24); }

    /// The state of a member. The page has room for six ahead of the task's high words, which
    /// higher indexes overlap; outside the data area the answer is 0.
    std::uint16_t getDF_PhysState(int member) const;
};
