#pragma once

#include "RaidModel/Interface/device/PhysicalDevice.h"

/// A tape drive on a controller's channel.
class TapeDrive : public PhysicalDevice {
public:
    static constexpr char kTypeName[] = "TapeDrive";

    TapeDrive() : TapeDrive(nullptr, nullptr, 0, "", "", "", "", "") {}
    TapeDrive(Adapter* adapter, Channel* channel, std::uint32_t deviceID, const char* vendor,
              const char* model, const char* serialNumber, const char* firmwareLevel,
              const char* fruNumber)
        : PhysicalDevice(adapter, channel, deviceID, EnumPhysicalDeviceType::Tape, vendor, model,
                         serialNumber, firmwareLevel, EnumPhysicalDeviceState::Standby, fruNumber) {
    }
    /// Rebuilds the device and its phys, and leaves the parser on the element's end.
    TapeDrive(Adapter* adapter, Channel* channel, SimpleXmlParser& parser);
    /// Carries the identity only, not the state.
    TapeDrive(const TapeDrive& other)
        : PhysicalDevice(other, other.deviceType, EnumPhysicalDeviceState::Standby) {}
    TapeDrive& operator=(const TapeDrive&) = default;

    bool isInstanceOf(const char* name) const override {
        return sameName(name, kTypeName) || PhysicalDevice::isInstanceOf(name);
    }
    const char* typeName() const override { return kTypeName; }
    const char* serializedName() const override { return kTypeName; }

    virtual void build(SimpleXmlParser& parser) { readDevice(parser); }
};
