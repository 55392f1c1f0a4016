#pragma once

#include "RaidModel/Interface/device/PhysicalDevice.h"

/// A device of a type that has no class of its own.
class OtherDevice : public PhysicalDevice {
public:
    static constexpr char kTypeName[] = "OtherDevice";

    OtherDevice()
        : OtherDevice(nullptr, nullptr, 0, EnumPhysicalDeviceType::Unknown, "", "", "", "", "") {}
    OtherDevice(Adapter* adapter, Channel* channel, std::uint32_t deviceID,
                EnumPhysicalDeviceType deviceType, const char* vendor, const char* model,
                const char* serialNumber, const char* firmwareLevel, const char* fruNumber)
        : PhysicalDevice(adapter, channel, deviceID, deviceType, vendor, model, serialNumber,
                         firmwareLevel, EnumPhysicalDeviceState::Standby, fruNumber) {}
    /// Rebuilds the device and its phys, and leaves the parser on the element's end.
    OtherDevice(Adapter* adapter, Channel* channel, SimpleXmlParser& parser);
    /// Carries the identity only, not the state.
    OtherDevice(const OtherDevice& other)
        : PhysicalDevice(other, other.deviceType, EnumPhysicalDeviceState::Standby) {}
    OtherDevice& operator=(const OtherDevice&) = default;

    bool isInstanceOf(const char* name) const override {
        return sameName(name, kTypeName) || PhysicalDevice::isInstanceOf(name);
    }
    const char* typeName() const override { return kTypeName; }
    /// The element is named after the device type.
    const char* serializedName() const override;

    virtual void build(SimpleXmlParser& parser) { readDevice(parser); }
};
