/*
 * Gives the plain device template a CD-ROM drive's type name, and hands it the constructor's
 * arguments in its own order, path and texts first.
 */
#pragma once

#include "RaidModel/Interface/device/CDROMDrive.h"
#include "velk/device/VelkPlainDevice.h"

/// A CD-ROM drive on a Velk controller.
class VelkCDROMDrive : public VelkPlainDevice<VelkCDROMDrive, CDROMDrive> {
public:
    static constexpr char kTypeName[] = "VelkCDROMDrive";

    VelkCDROMDrive(Adapter* adapter, Channel* channel, std::uint32_t deviceID,
                   const DeviceTexts& texts, const _LDTree& path)
        : VelkPlainDevice(path, texts, adapter, channel, deviceID) {}
};
