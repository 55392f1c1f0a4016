#pragma once

#include "RaidModel/Interface/channel/Channel.h"
#include "velk/VelkNode.h"
#include "velk/controller/VelkAdapter.h"
#include "velk/device/DeviceTexts.h"

/// What the family adds to each of the model's enclosures: the path by which it is reached. Its
/// records and pages stay as they were when the tree was built.
template <typename Self, typename Base>
class VelkEnclosureNode : public VelkNode<Self, Base> {
public:
    VelkEnclosureNode(VelkAdapter* adapter, Channel* channel, std::uint32_t deviceID,
                      const DeviceTexts& texts, EnumPhysicalDeviceState state, const _LDTree& path)
        : VelkNode<Self, Base>(adapter, channel, deviceID, texts.vendor.c_str(),
                               texts.model.c_str(), texts.serialNumber.c_str(),
                               texts.firmwareLevel.c_str(), state, texts.fruNumber.c_str()),
          path_(path) {
        this->traceConstruction();
    }
    VelkEnclosureNode(const VelkEnclosureNode&) = delete;

    _LDTree getPath() const { return path_; }

protected:
    /// Whether the controller has a record of the device.
    static bool isListed(const VelkAdapter* adapter, const Channel* channel, std::uint32_t deviceID,
                         std::uint32_t lun) {
        ZyrDeviceDef record;
        return adapter && channel &&
               adapter->getDeviceDef(channel->getChannelID(), deviceID, lun, record);
    }

    /// An enclosure without records or pages; null when there is no memory for it.
    static Owned<Self> makeBare(VelkAdapter* adapter, Channel* channel, std::uint32_t deviceID,
                                DeviceTexts texts, const _LDTree& path) {
        texts.fruNumber.clear();
        return makeAnnounced<Self>(adapter, channel, deviceID, texts,
                                   EnumPhysicalDeviceState::Standby, path);
    }

private:
    _LDTree path_;
};
