#pragma once

#include "foundation/LDTree.h"
#include "velk/VelkNode.h"
#include "velk/device/DeviceTexts.h"

class Channel;
class VelkAdapter;
class ZyrDeviceDef;

/// What the family adds to a device that is neither a disk nor an enclosure: its path, and the
/// steps that build it.
template <typename Self, typename Base>
class VelkPlainDevice : public VelkNode<Self, Base> {
public:
    using Base::build;
    /// Asks a device for its identity. Null if the controller has no record of it or it does not
    /// answer. The caller adds it to `channel`.
    static Owned<Self> build(VelkAdapter* adapter, Channel* channel, std::uint32_t deviceID,
                             std::uint32_t lun, const _LDTree& path);

    _LDTree getPath() const { return path_; }

protected:
    /// `leading` is what the constructor of `Base` takes ahead of the texts.
    template <typename... Arguments>
    VelkPlainDevice(const _LDTree& path, const DeviceTexts& texts, Arguments... leading)
        : VelkNode<Self, Base>(leading..., texts.vendor.c_str(), texts.model.c_str(),
                               texts.serialNumber.c_str(), texts.firmwareLevel.c_str(),
                               texts.fruNumber.c_str()),
          path_(path) {
        this->traceConstruction();
    }

private:
    void takeLink(const ZyrDeviceDef& record);

    _LDTree path_;
};
