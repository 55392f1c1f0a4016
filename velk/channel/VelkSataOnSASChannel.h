/*
 * Declares the node for one channel of a SAS controller that carries SATA devices. The static
 * build() reads the device records and makes a list of these nodes, and the constructor hands its
 * values to the base before it traces.
 */
#pragma once

#include "RaidModel/Interface/channel/SATAChannel.h"
#include "velk/VelkNode.h"

class VelkAdapter;
class ZyrAdapterConfigPage;

/// A channel of a SAS controller that serves SATA devices only.
class VelkSataOnSASChannel : public VelkNode<VelkSataOnSASChannel, SATAChannel> {
public:
    static constexpr char kTypeName[] = "VelkSataOnSASChannel";

    using SATAChannel::build;
    /// As VelkSASChannel::build().
    static std::vector<Owned<VelkSataOnSASChannel>> build(VelkAdapter* adapter,
                                                          const ZyrAdapterConfigPage* unit);

    VelkSataOnSASChannel() = default;
    // Channels with devices all get the controller's port count as `ports`; the channel 0 made
    // when no device is found gets 0.
    VelkSataOnSASChannel(Adapter* adapter, std::uint32_t channelID, EnumSpeed speed,
                         std::uint32_t ports)
        : VelkNode(adapter, channelID, speed, ports) {
        traceConstruction();
    }
};
