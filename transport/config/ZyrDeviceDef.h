#pragma once

#include <array>
#include <cstdint>

#include "foundation/Unset.h"
#include "transport/LifeTrace.h"

/// A device's record in the list of a parallel SCSI or a SATA channel.
struct _SCSIDeviceDef {
    std::array<std::uint8_t, 24> bytes;
};

/// A device's record in the list of a SAS channel, also for SATA behind SAS.
struct _SASDeviceDef {
    std::array<std::uint8_t, 32> bytes;
};

/// One physical device as its channel lists it. A plain value, which answers the same fields for
/// both forms of record.
class ZyrDeviceDef {
public:
    /// The bits of getSD_ExtendedAttributes().
    enum Attribute {
        kConfiguredSingle = 0x01,
        kPfaError = 0x02,
        kWriteCacheOn = 0x04,
        kSata = 0x08
    };
    /// A bit of getSD_Capability().
    static constexpr int kPfaSupported = 0x04;

    ZyrDeviceDef() = default;
    explicit ZyrDeviceDef(const _SCSIDeviceDef* record);
    explicit ZyrDeviceDef(const _SASDeviceDef* record);

    bool isSAS() const { return isSAS_; }
    bool has(Attribute bit) const { return (extendedAttributes_ & bit) != 0; }

    int getSD_Channel() const { return channel_; }
    int getSD_Device() const { return device_; }
    int getSD_LUN() const { return lun_; }
    std::uint32_t getSD_Capacity() const { return capacity_; }
    std::uint32_t getSD_CapacityHigh() const { return capacityHigh_; }
    int getSD_SCSIDevType() const { return deviceType_; }
    int getSD_Capability() const { return capability_; }
    int getSD_State() const { return state_; }
    int getSD_Speed() const { return static_cast<int>(speed_); }
    int getSD_CurrentSpeed() const { return static_cast<int>(currentSpeed_); }
    int getSD_SOffset() const { return synchronousOffset_; }
    int getSD_BWidth() const { return busWidth_; }
    int getSD_ExtendedAttributes() const { return extendedAttributes_; }

    /// Unset in the SCSI form.
    std::uint32_t getSD_PortNumber() const { return portNumber_; }
    /// Unset unless the device sits behind a port multiplier.
    std::uint32_t getSD_PortMultiplierId() const { return portMultiplierId_; }

    /// The two halves of the world-wide name, as stored; 0 in the SCSI form.
    std::uint32_t getSD_WorldWideID0() const { return worldWideID_[0]; }
    std::uint32_t getSD_WorldWideID1() const { return worldWideID_[1]; }

private:
    LifeTrace trace_{"ZyrDeviceDef"};
    bool isSAS_ = false;
    std::uint16_t channel_ = 0, device_ = 0, lun_ = 0, deviceType_ = 0;
    std::uint8_t capability_ = 0, state_ = 0, extendedAttributes_ = 0;
    std::uint8_t synchronousOffset_ = 0, busWidth_ = 0;
    std::uint32_t capacity_ = 0, capacityHigh_ = 0, speed_ = 0, currentSpeed_ = 0;
    std::uint32_t portNumber_ = MAX_LONG, portMultiplierId_ = MAX_LONG;
    std::array<std::uint32_t, 2> worldWideID_{};
};
