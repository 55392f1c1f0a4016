#pragma once

#include "RaidModel/Interface/channel/SATAChannel.h"
#include "velk/VelkNode.h"

class VelkAdapter;
class ZyrAdapterConfigPage;

/// The one channel of a SATA controller.
class VelkSATAChannel : public VelkNode<VelkSATAChannel, SATAChannel> {
public:
    static constexpr char kTypeName[] = "VelkSATAChannel";

    using SATAChannel::build;
    /// Also gives the controller the records of its devices, and its highest device ID.
    static Owned<VelkSATAChannel> build(VelkAdapter* adapter, const ZyrAdapterConfigPage* unit);

    VelkSATAChannel() = default;
    VelkSATAChannel(Adapter* adapter, std::uint32_t channelID, EnumSpeed speed, std::uint32_t ports)
        : VelkNode(adapter, channelID, speed, ports) {
        traceConstruction();
    }
};
