#include "RaidModel/Interface/query/FilterCollection.h"

#include <algorithm>
#include <memory>
#include <string_view>
#include <utility>

#include "RaidModel/Interface/channel/Channel.h"
#include "RaidModel/Interface/device/PhysicalDevice.h"
#include "foundation/Diagnostics.h"

namespace {

FilterCollection::Comparator comparatorFor(std::string_view className) {
    static constexpr std::pair<std::string_view, FilterCollection::Comparator> kOrders[] = {
        {"Adapter", compareAdapters},
        {"PhysicalDevice", comparePhysicalDevices},
        {"CDROMDrive", comparePhysicalDevices},
        {"Enclosure", comparePhysicalDevices},
        {"HardDrive", comparePhysicalDevices},
        {"OtherDevice", comparePhysicalDevices},
        {"TapeDrive", comparePhysicalDevices},
        {"Array", compareArrays},
        {"BasicArray", compareArrays},
        {"SpannedArray", compareArrays},
        {"LogicalDrive", compareLogicalDrives},
        {"BasicLogicalDrive", compareLogicalDrives},
        {"HLogicalDrive", compareLogicalDrives},
        {"Chunk", compareChunks},
        {"Channel", compareChannels},
        {"EthernetInterface", compareChannels},
        {"iScsiInterface", compareChannels},
        {"FibreInterface", compareChannels},
        {"SATAChannel", compareChannels},
        {"SCSIChannel", compareChannels},
    };
    for (const auto& [name, less] : kOrders) {
        if (name == className) return less;
    }
    return nullptr;
}

std::pair<std::uint32_t, std::uint32_t> placeOf(const RaidObject* object) {
    const PhysicalDevice* device = objectCast<PhysicalDevice>(object);
    const RaidObject* channel = device ? device->getChannel() : nullptr;
    return {(channel ? channel : object)->getChannelID(), object->getDeviceID()};
}

}  // namespace

FilterCollection::FilterCollection(RaidObject* root) : root_(root) {
    diagnose(Diagnostic::Construction, "Constructing FilterCollection\n");
    FilterCollection::resetFilters();
}

FilterCollection::~FilterCollection() {
    diagnose(Diagnostic::Destruction, "Destructing FilterCollection\n");
}

FilterCollection* FilterCollection::apply(RaidFilter* filter) {
    diagnose(Diagnostic::Queries, "FilterCollection::apply(RaidFilter*)\n");
    const std::unique_ptr<RaidFilter> owned(filter);
    std::ranges::replace_if(
        results_, [&](RaidObject* object) { return !filter->accept_object(object); }, nullptr);
    repackResultSet();
    return this;
}

FilterCollection* FilterCollection::apply(const char* className, bool sorted) {
    diagnose(Diagnostic::Queries, "FilterCollection::apply(%s)\n", className);
    std::ranges::replace_if(
        results_, [&](RaidObject* object) { return !object->isInstanceOf(className); }, nullptr);
    repackResultSet();
    if (sorted) sort(comparatorFor(className));
    return this;
}

void FilterCollection::sort(Comparator less) {
    if (less) std::ranges::stable_sort(results_, less);
}

void FilterCollection::resetFilters() {
    diagnose(Diagnostic::Queries, "FilterCollection::resetFilters()\n");
    results_.clear();
    if (root_) results_.push_back(root_);
    for (std::size_t next = 0; next < results_.size(); ++next) {
        const auto& children = results_[next]->children();
        results_.insert(results_.end(), children.begin(), children.end());
    }
    repackResultSet();
}

void FilterCollection::repackResultSet() {
    diagnose(Diagnostic::Queries, "FilterCollection::repackResultSet\n");
    std::erase(results_, nullptr);
}

std::int32_t FilterCollection::size() const {
    diagnose(Diagnostic::Queries, "FilterCollection::size\n");
    return results_.size();
}

RaidObject* FilterCollection::elementAt(std::int32_t position) const {
    diagnose(Diagnostic::Queries, "FilterCollection::elementAt(%d)\n", position);
    return position < 0 ? nullptr : entryAt(results_, position);
}

bool compareAdapters(const RaidObject* a, const RaidObject* b) {
    return a->getAdapterID() < b->getAdapterID();
}

bool comparePhysicalDevices(const RaidObject* a, const RaidObject* b) {
    return placeOf(a) < placeOf(b);
}

bool compareArrays(const RaidObject* a, const RaidObject* b) {
    return a->getArrayID() < b->getArrayID();
}

bool compareLogicalDrives(const RaidObject* a, const RaidObject* b) {
    return a->getLogicalDriveID() < b->getLogicalDriveID();
}

bool compareChannels(const RaidObject* a, const RaidObject* b) {
    return a->getChannelID() < b->getChannelID();
}

bool compareChunks(const RaidObject* a, const RaidObject* b) {
    return std::pair(a->getChannelID(), a->getDeviceID()) <
           std::pair(b->getChannelID(), b->getDeviceID());
}
