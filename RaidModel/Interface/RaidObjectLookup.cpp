// RaidObject: finding nodes by address.

#include "RaidModel/Interface/RaidObject.h"
#include "RaidModel/Interface/controller/Adapter.h"
#include "RaidModel/Interface/logical/LogicalDrive.h"

namespace {

template <typename Predicate>
RaidObject* firstBelow(const RaidObject& node, const Predicate& matches) {
    for (RaidObject* child : node.children()) {
        if (matches(child)) return child;
        if (RaidObject* found = firstBelow(*child, matches)) return found;
    }
    return nullptr;
}

// A logical drive's own address may carry an array ID as well, so only two IDs are compared.
RaidObject* findLogicalDrive(const RaidObject& root, const Addr& wanted) {
    return firstBelow(root, [&](const RaidObject* node) {
        if (node->getLogicalDriveID() != wanted.getLogicalDriveID()) return false;
        const LogicalDrive* drive = objectCast<LogicalDrive>(node);
        const Adapter* adapter = drive ? drive->getAdapter() : nullptr;
        return adapter && adapter->getAdapterID() == wanted.getAdapterID();
    });
}

template <typename Address>
RaidObject* findObject(RaidObject& start, const Address& wanted) {
    if (wanted.getType() == Addr::kLogicalDrive) return findLogicalDrive(*start.getRoot(), wanted);
    const auto matches = [&](const RaidObject* node) { return node->getAddr2() == wanted; };
    return matches(&start) ? &start : firstBelow(start, matches);
}

template <typename Address>
RaidObject* findChild(const RaidObject& node, const Address& wanted, bool recursive) {
    for (RaidObject* child : node.children()) {
        if (child->getAddr2() == wanted) return child;
    }
    if (!recursive) return nullptr;
    for (const RaidObject* child : node.children()) {
        if (RaidObject* found = findChild(*child, wanted, true)) return found;
    }
    return nullptr;
}

}  // namespace

RaidObject* RaidObject::getChild(const Addr& wanted, bool recursive) const {
    return findChild(*this, wanted, recursive);
}

RaidObject* RaidObject::getChild(const Addr2& wanted, bool recursive) const {
    return findChild(*this, wanted, recursive);
}

RaidObject* RaidObject::getObject(const Addr& wanted) { return findObject(*this, wanted); }

RaidObject* RaidObject::getObject(const Addr2& wanted) { return findObject(*this, wanted); }

RaidObject* RaidObject::getObject(std::uint32_t adapterID, std::uint32_t arrayID,
                                  std::uint32_t logicalDriveID, std::uint32_t channelID,
                                  std::uint32_t deviceID) {
    return getObject(Addr(adapterID, arrayID, logicalDriveID, channelID, deviceID));
}
