/*
 * Hands a tape drive's texts and path to the shared base, which builds it.
 */
#pragma once

#include "RaidModel/Interface/device/TapeDrive.h"
#include "velk/device/VelkPlainDevice.h"

/// A tape drive on a Velk controller.
class VelkTapeDrive : public VelkPlainDevice<VelkTapeDrive, TapeDrive> {
public:
    static constexpr char kTypeName[] = "VelkTapeDrive";

    // The arguments after `texts` reach TapeDrive's constructor in this order, ahead of the texts.
    VelkTapeDrive(Adapter* adapter, Channel* channel, std::uint32_t deviceID,
                  const DeviceTexts& texts, const _LDTree& path)
        : VelkPlainDevice(path, texts, adapter, channel, deviceID) {}
};
