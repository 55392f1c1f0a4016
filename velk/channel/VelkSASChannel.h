#pragma once

#include "RaidModel/Interface/channel/SASChannel.h"
#include "velk/VelkNode.h"

class VelkAdapter;
class ZyrAdapterConfigPage;

/// A channel of a SAS controller.
class VelkSASChannel : public VelkNode<VelkSASChannel, SASChannel> {
public:
    static constexpr char kTypeName[] = "VelkSASChannel";

    using SASChannel::build;
    /// The channels that have devices, by ID, or else channel 0; none if the devices cannot be
    /// listed. Also gives the controller their records, and its highest device ID.
    static std::vector<Owned<VelkSASChannel>> build(VelkAdapter* adapter,
                                                    const ZyrAdapterConfigPage* unit);

    VelkSASChannel() = default;
    VelkSASChannel(Adapter* adapter, std::uint32_t channelID, EnumSpeed speed)
        : VelkNode(adapter, channelID, speed) {
        traceConstruction();
    }
};
