// What the process remembers of each controller from one tree to the next.

#include <map>
#include <set>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

#include "RaidModel/Interface/query/FilterCollection.h"
#include "velk/controller/VelkAdapter.h"
#include "velk/logical/VelkBasicLogicalDrive.h"

namespace {

using ControllerKey = std::tuple<std::uint32_t, std::uint32_t, std::uint32_t>;

/// The elements themselves. Printed, the paths (1, 0x10) and (0x11, 0) would be one.
using PathKey = std::string;
using PathKeys = std::unordered_set<PathKey>;

// The PCI address names the controller, because the VelkAdapter object does not last from one tree
// to the next. The properties must therefore be filled before a registry is used.
ControllerKey keyOf(const AdapterProperties& controller) {
    return {controller.pciBus, controller.pciDevice, controller.pciFunction};
}

PathKey keyOf(const _LDTree& path) { return {path.elements().begin(), path.elements().end()}; }

/// The IDs of one controller's logical drives. Those held and those freed are together the numbers
/// from 0 up, without a gap.
class LogicalDriveIDs {
public:
    // A known path gets its old ID back. A new one takes the lowest freed ID, or else the number
    // held. Paths A, B and C get 0, 1 and 2; after B is released, D gets 1 and E gets 3.
    std::int32_t take(const PathKey& path) {
        if (const auto found = held_.find(path); found != held_.end()) return found->second;
        if (held_.size() == kCapacity) return 0;

        const std::int32_t id = freed_.empty() ? held_.size() : *freed_.begin();
        held_.emplace(path, id);
        freed_.erase(id);
        return id;
    }

    bool release(const PathKey& path) {
        // Taking the node out of the map keeps its ID readable after the removal. An unknown path
        // yields an empty node, and the answer is false.
        const auto entry = held_.extract(path);
        if (entry) freed_.insert(entry.mapped());
        return !entry.empty();
    }

    void releaseAllBut(const PathKeys& kept) {
        // Collected first, since release() removes entries from the map that the loop is still
        // going through.
        std::vector<PathKey> others;
        for (const auto& [path, id] : held_) {
            if (!kept.contains(path)) others.push_back(path);
        }
        for (const PathKey& path : others) release(path);
    }

private:
    static constexpr std::size_t kCapacity = 1000;

    std::unordered_map<PathKey, std::int32_t> held_;
    std::set<std::int32_t> freed_;
};

// Both maps live as long as the process. The operator [] below makes an empty entry for a
// controller at its first use.
std::map<ControllerKey, LogicalDriveIDs> persistentLogicalDriveIDs;
std::map<ControllerKey, PathKeys> inquiryVPDFailures;

}  // namespace

std::int32_t VelkAdapter::registerLogicalDrive(const _LDTree& path) {
    return persistentLogicalDriveIDs[keyOf(properties)].take(keyOf(path));
}

bool VelkAdapter::unregisterLogicalDrive(const _LDTree& path) {
    return persistentLogicalDriveIDs[keyOf(properties)].release(keyOf(path));
}

// To be called once the tree holds all logical drives: one that is not in it yet would lose its
// ID.
void VelkAdapter::unregisterAbsentLogicalDrives() {
    PathKeys present;
    for (const VelkBasicLogicalDrive* logicalDrive : allOf<VelkBasicLogicalDrive>(this)) {
        present.insert(keyOf(logicalDrive->getPath()));
    }
    persistentLogicalDriveIDs[keyOf(properties)].releaseAllBut(present);
}

void VelkAdapter::registerInquiryVPDFailure(const _LDTree& path) {
    inquiryVPDFailures[keyOf(properties)].insert(keyOf(path));
}

bool VelkAdapter::hadInquiryVPDFailure(const _LDTree& path) const {
    // Uses find() because a const lookup should not create an entry for a controller without
    // failures.
    const auto failures = inquiryVPDFailures.find(keyOf(properties));
    return failures != inquiryVPDFailures.end() && failures->second.contains(keyOf(path));
}

bool VelkAdapter::unregisterInquiryVPDFailure(const _LDTree& path) {
    return inquiryVPDFailures[keyOf(properties)].erase(keyOf(path)) != 0;
}
