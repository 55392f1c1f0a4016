#pragma once

#include "RaidModel/Interface/device/OtherDevice.h"
#include "velk/device/VelkPlainDevice.h"

/// A device on a Velk controller whose type has no class of its own.
class VelkOtherDevice : public VelkPlainDevice<VelkOtherDevice, OtherDevice> {
public:
    static constexpr char kTypeName[] = "VelkOtherDevice";

    VelkOtherDevice(Adapter* adapter, Channel* channel, std::uint32_t deviceID,
                    EnumPhysicalDeviceType type, const DeviceTexts& texts, const _LDTree& path)
        : VelkPlainDevice(path, texts, adapter, channel, deviceID, type) {}
};
