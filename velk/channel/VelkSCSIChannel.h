#pragma once

#include "RaidModel/Interface/channel/SCSIChannel.h"
#include "velk/VelkNode.h"

class VelkAdapter;
class ZyrAdapterConfigPage;

/// The one bus of a parallel SCSI controller.
class VelkSCSIChannel : public VelkNode<VelkSCSIChannel, SCSIChannel> {
public:
    static constexpr char kTypeName[] = "VelkSCSIChannel";

    using SCSIChannel::build;
    /// Also gives the controller the records of its devices, and the flags for the bus's speed.
    static Owned<VelkSCSIChannel> build(VelkAdapter* adapter, const ZyrAdapterConfigPage* unit);

    VelkSCSIChannel() = default;
    VelkSCSIChannel(Adapter* adapter, std::uint32_t channelID, std::uint32_t initiatorID,
                    EnumSpeed speed)
        : VelkNode(adapter, channelID, initiatorID, speed) {
        traceConstruction();
    }
};
