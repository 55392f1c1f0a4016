#pragma once

#include <cstddef>
#include <cstdint>

#include "foundation/MutableByteView.h"
#include "transport/LifeTrace.h"

/// One member's entry in a metadata record. Does not own its bytes. For the fields that depend on
/// the member's kind, make one of the two forms below from it: `ZyrBasicStoredMember(*member)`.
class ZyrStoredMember {
public:
    static constexpr std::size_t kSize = 20;

    enum State : std::uint16_t { kInService = 0, kOutOfService = 1, kMissing = 2 };

    /// The SM_PhysType of a member that is an extent of a drive.
    static constexpr std::uint16_t kDriveExtent = 0;

    explicit ZyrStoredMember(MutableByteView bytes) : entry(bytes) {}

    std::uint16_t getSM_State() const { return entry.le16(kState); }
    void setSM_State(std::uint16_t value) { entry.setLe16(kState, value); }
    std::uint16_t getSM_PhysType() const { return entry.le16(kPhysType); }
    void setSM_PhysType(std::uint16_t value) { entry.setLe16(kPhysType, value); }

protected:
    MutableByteView entry;

private:
    static constexpr std::size_t kState = 0, kPhysType = 2;

    LifeTrace trace_{"ZyrStoredMember"};
};

/// The entry of a member that is itself an array.
class ZyrHStoredMember : public ZyrStoredMember {
public:
    explicit ZyrHStoredMember(MutableByteView bytes) : ZyrStoredMember(bytes) {}
    explicit ZyrHStoredMember(const ZyrStoredMember& member) : ZyrStoredMember(member) {}

    std::uint32_t getSM_ArrayID() const { return entry.le32(kArrayID); }
    void setSM_ArrayID(std::uint32_t value) { entry.setLe32(kArrayID, value); }

private:
    static constexpr std::size_t kArrayID = 4;

    LifeTrace trace_{"ZyrHStoredMember"};
};

/// The entry of a member that is an extent of a drive. PD_End is the extent's last block.
class ZyrBasicStoredMember : public ZyrStoredMember {
public:
    explicit ZyrBasicStoredMember(MutableByteView bytes) : ZyrStoredMember(bytes) {}
    explicit ZyrBasicStoredMember(const ZyrStoredMember& member) : ZyrStoredMember(member) {}

    std::uint32_t getPD_Capacity() const { return entry.le32(kCapacity); }
    void setPD_Capacity(std::uint32_t value) { entry.setLe32(kCapacity, value); }
    std::uint32_t getPD_Start() const { return entry.le32(kStart); }
    void setPD_Start(std::uint32_t value) { entry.setLe32(kStart, value); }
    std::uint32_t getPD_End() const { return entry.le32(kEnd); }
    void setPD_End(std::uint32_t value) { entry.setLe32(kEnd, value); }
    std::uint16_t getPU_SCSIBusIndex() const { return entry.le16(kSCSIBusIndex); }
    void setPU_SCSIBusIndex(std::uint16_t value) { entry.setLe16(kSCSIBusIndex, value); }
    std::uint16_t getPU_Device() const { return entry.le16(kDevice); }
    void setPU_Device(std::uint16_t value) { entry.setLe16(kDevice, value); }

    /// Lists the fields on standard error.
    void print() const;

private:
    static constexpr std::size_t kCapacity = 4, kStart = 8, kEnd = 12, kSCSIBusIndex = 16,
                                 kDevice = 18;

    LifeTrace trace_{"ZyrBasicStoredMember"};
};
