#pragma once

// A controller's identify comes here once for each drive, so these go by the channels' lists and
// never walk the tree.

#include <concepts>
#include <string>
#include <vector>

#include "RaidModel/Interface/channel/Channel.h"
#include "RaidModel/Interface/controller/Adapter.h"
#include "RaidModel/Interface/enclosure/safte/Enclosure.h"
#include "RaidModel/Interface/enclosure/ses/SES2EnclosureDevice.h"
#include "velk/device/VelkHardDrive.h"

/// The entry at `index` of the list in which a channel files devices such as `Kind`.
template <typename Kind>
PhysicalDevice* listedLike(const Channel& channel, std::uint32_t index) {
    if (std::derived_from<Kind, Enclosure>) return channel.getEnclosure(index);
    if (std::derived_from<Kind, SES2EnclosureDevice>) return channel.getSES2EnclosureDevice(index);
    return channel.getOtherPhysicalDevice(index);
}

/// The enclosures of one kind on a channel, in tree order. A null channel has none.
template <typename Kind>
std::vector<Kind*> enclosuresOn(const Channel* channel) {
    std::vector<Kind*> found;
    if (!channel) return found;
    for (std::uint32_t i = 0; PhysicalDevice* device = listedLike<Kind>(*channel, i); ++i) {
        fileIn(found, device);
    }
    return found;
}

/// The same for a controller.
template <typename Kind>
std::vector<Kind*> enclosuresOf(const Adapter* adapter) {
    std::vector<Kind*> found;
    if (!adapter) return found;
    for (const RaidObject* child : adapter->children()) {
        for (Kind* each : enclosuresOn<Kind>(objectCast<Channel>(child))) found.push_back(each);
    }
    return found;
}

/// The enclosure of a kind on the controller whose `keyOf` is `key`; null if it has none now.
template <typename Kind, typename KeyOf>
const Kind* enclosureByKey(const Adapter* adapter, const std::string& key, KeyOf keyOf) {
    for (const Kind* enclosure : enclosuresOf<Kind>(adapter)) {
        if (keyOf(*enclosure) == key) return enclosure;
    }
    return nullptr;
}
