// The four kinds of channel, and the reading of their devices' records.

#include <bitset>

#include "transport/config/ZyrAdapterConfigPage.h"
#include "transport/config/ZyrAdapterPhysDevicePage.h"
#include "velk/channel/VelkSASChannel.h"
#include "velk/channel/VelkSATAChannel.h"
#include "velk/channel/VelkSCSIChannel.h"
#include "velk/channel/VelkSataOnSASChannel.h"
#include "velk/controller/VelkAdapter.h"

namespace {

constexpr std::uint32_t kFirstChannel = 0;
constexpr std::uint32_t kInitiatorID = 7;
constexpr std::int32_t kMaxSASDeviceID = 15;

// Values of AT_IOBusSpeed.
constexpr std::uint32_t kBus1500 = 0, kBus3000 = 1, kBusUltra320 = 5;

/// A SAS controller has channels 0 to 7; a record that names another makes none.
constexpr std::size_t kSASChannels = 8;

/// The channels of a SAS controller that have a device, by ID.
using ChannelSet = std::bitset<kSASChannels>;

/// Gives the controller the records of a bus whose list comes in one piece. False if it cannot be
/// read.
bool readParallelRecords(VelkAdapter& adapter, const ZyrAdapterConfigPage& unit) {
    const std::optional<_LDTree> path = adapter.pathOf(unit.getAT_Path());
    if (!path) return false;

    const ZyrAdapterPhysDevicePage list(adapter.getAdapterID(), *path, 0);
    ZyrDeviceDef record;
    for (std::uint16_t i = 0; list.getSCSIDevice(i, record); ++i) adapter.addDeviceDef(record);
    return list.isCommandOK();
}

/// The same for a list that comes in slices. None if the first cannot be read; a later one that
/// fails ends the list.
std::optional<ChannelSet> readSASRecords(VelkAdapter& adapter, const ZyrAdapterConfigPage& unit) {
    const std::optional<_LDTree> path = adapter.pathOf(unit.getAT_Path());
    if (!path) return std::nullopt;

    ChannelSet inUse;
    const bool read = adapter.readSASDeviceDefs(*path, [&](const ZyrDeviceDef& record) {
        adapter.addDeviceDef(record);
        const std::size_t channelID = record.getSD_Channel();
        if (channelID < inUse.size()) inUse.set(channelID);
    });
    if (!read) return std::nullopt;
    return inUse;
}

EnumSpeed serialSpeed(const ZyrAdapterConfigPage& unit, EnumSpeed at1500, EnumSpeed at3000) {
    switch (unit.getAT_IOBusSpeed()) {
        case kBus1500: return at1500;
        case kBus3000: return at3000;
        default: return EnumSpeed::Unset;
    }
}

/// `ports` is the port count, for the kind of channel that has one.
template <typename Node, typename... Ports>
std::vector<Owned<Node>> buildOnSAS(VelkAdapter& adapter, const ZyrAdapterConfigPage& unit,
                                    EnumSpeed speed, Ports... ports) {
    adapter.setLimit(Limit::ID, kMaxSASDeviceID);
    const std::optional<ChannelSet> inUse = readSASRecords(adapter, unit);
    if (!inUse) return {};

    std::vector<Owned<Node>> channels;
    for (std::uint32_t id = 0; id < inUse->size(); ++id) {
        if (inUse->test(id)) channels.push_back(makeAnnounced<Node>(&adapter, id, speed, ports...));
    }
    if (channels.empty()) {
        channels.push_back(makeOwned<Node>(&adapter, kFirstChannel, EnumSpeed::Unset, Ports{}...));
    }
    std::erase(channels, nullptr);
    return channels;
}

}  // namespace

Owned<VelkSCSIChannel> VelkSCSIChannel::build(VelkAdapter* adapter,
                                              const ZyrAdapterConfigPage* unit) {
    const bool isUltra320 = unit->getAT_IOBusSpeed() == kBusUltra320;
    adapter->setFeature(FeatureEnum::featUltra320Scsi, isUltra320);
    adapter->setFeature(FeatureEnum::featUltra160Scsi, 1);

    const EnumSpeed speed = isUltra320 ? EnumSpeed::SCSI320 : EnumSpeed::SCSI160;
    auto channel = makeAnnounced<VelkSCSIChannel>(adapter, kFirstChannel, kInitiatorID, speed);
    if (channel) readParallelRecords(*adapter, *unit);
    return channel;
}

Owned<VelkSATAChannel> VelkSATAChannel::build(VelkAdapter* adapter,
                                              const ZyrAdapterConfigPage* unit) {
    auto channel = makeAnnounced<VelkSATAChannel>(adapter, kFirstChannel, EnumSpeed::SATA1500,
                                                  unit->getAT_NumPorts());
    if (channel && readParallelRecords(*adapter, *unit)) {
        adapter->setLimit(Limit::ID, unit->getAT_MaxTargets() - 1);
    }
    return channel;
}

std::vector<Owned<VelkSASChannel>> VelkSASChannel::build(VelkAdapter* adapter,
                                                         const ZyrAdapterConfigPage* unit) {
    const EnumSpeed speed = serialSpeed(*unit, EnumSpeed::SAS1500, EnumSpeed::SAS3000);
    return buildOnSAS<VelkSASChannel>(*adapter, *unit, speed);
}

std::vector<Owned<VelkSataOnSASChannel>> VelkSataOnSASChannel::build(
    VelkAdapter* adapter, const ZyrAdapterConfigPage* unit) {
    const EnumSpeed speed = serialSpeed(*unit, EnumSpeed::SATA1500, EnumSpeed::SATA3000);
    return buildOnSAS<VelkSataOnSASChannel>(*adapter, *unit, speed, unit->getAT_NumPorts());
}
