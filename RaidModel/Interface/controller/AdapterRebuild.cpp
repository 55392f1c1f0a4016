/*
 * Rebuilds a controller and the objects below it from its XML element. build() makes the children
 * while it walks the element, and the attributes gathered on the way are decoded only afterwards,
 * into features, properties and RAID levels. Children need the controller's identity while they
 * are built, so that part is read early. Links from spares to logical drives come last, when both
 * ends exist.
 */
#include <map>

#include "RaidModel/Interface/channel/SASChannel.h"
#include "RaidModel/Interface/channel/SATAChannel.h"
#include "RaidModel/Interface/channel/SCSIChannel.h"
#include "RaidModel/Interface/controller/Adapter.h"
#include "RaidModel/Interface/controller/AdapterFeatures.h"
#include "RaidModel/Interface/device/HardDrive.h"
#include "RaidModel/Interface/logical/BasicLogicalDrive.h"
#include "RaidModel/Interface/sas/SASConnector.h"
#include "RaidModel/Interface/sas/SASPhy.h"
#include "foundation/xml/SimpleXmlParser.h"

namespace {

constexpr std::uint32_t kExpectedAttributes = 110;

// A family's channel classes have the name of their base in their own.
Owned<RaidObject> readChannel(Adapter* adapter, SimpleXmlParser& parser) {
    // Any item but a "typeName" with a value gives null, so a channel is built only once its class
    // is known.
    if (!parser.nameIs("typeName") || !parser.getValue()) return nullptr;
    const std::string_view typeName = parser.getValue();
    const auto contains = [&](const char* base) { return typeName.find(base) != typeName.npos; };

    if (contains(SCSIChannel::kTypeName)) return makeRebuilt<SCSIChannel>(adapter, parser);
    if (contains(SATAChannel::kTypeName)) return makeRebuilt<SATAChannel>(adapter, parser);
    if (contains(SASChannel::kTypeName)) return makeRebuilt<SASChannel>(adapter, parser);
    return nullptr;
}

// Other elements are passed over item by item, not whole: a family's logical drives stand inside
// its "Config" element.
Owned<RaidObject> readChild(Adapter* adapter, SimpleXmlParser& parser) {
    if (parser.tagIs(Channel::kTypeName)) return readChannel(adapter, parser);
    if (!parser.foundStartTag()) return nullptr;
    if (parser.tagIs(LogicalDrive::kTypeName)) {
        return makeRebuilt<BasicLogicalDrive>(adapter, parser);
    }
    if (parser.tagIs(SASPhy::kTypeName)) return makeRebuilt<SASPhy>(parser);
    if (parser.tagIs(SASConnector::kTypeName)) return makeRebuilt<SASConnector>(parser);
    return nullptr;
}

}  // namespace

Adapter::Adapter(SimpleXmlParser& parser) {
    attributes.setInitElements(kExpectedAttributes);
    Adapter::build(parser);
}

void Adapter::build(SimpleXmlParser& parser) {
    // A fresh object, because initFromXML() leaves the flags that no attribute names as they were.
    features.reset(makeRebuilt<AdapterFeatures>().release());
    readElement(parser, kElementName, [&] {
        if (parser.foundStartTag()) readIdentity();  // Each child is stamped with it.
        addChild(readChild(this, parser).release());
    });

    readIdentity();
    features->initFromXML(attributes);
    readProperties();
    // Needs readProperties() to have run, since that fills in the two stripe sizes.
    raidSupportInfo =
        readRaidSupport(attributes, properties.minStripeSize, properties.maxStripeSize);
    linkAssignedSpares();
}

void Adapter::readIdentity() {
    // An absent attribute leaves its part of the address alone, so calling this again for later
    // start tags does no harm.
    if (attributes.Exists("mebralibType")) {
        addr.setMebraLibType(static_cast<EnumMebraLibType>(attributes.GetULong("mebralibType")));
    }
    if (attributes.Exists("controllerID")) addr.setAdapterID(attributes.GetULong("controllerID"));
}

// A spare is read before the logical drives that it protects, and so knows them only by their IDs.
void Adapter::linkAssignedSpares() {
    std::multimap<std::uint32_t, LogicalDrive*> byID;
    for (RaidObject* child : children()) {
        // Only direct children are indexed, so a logical drive deeper in the tree is not linked by
        // its ID.
        if (auto* drive = objectCast<LogicalDrive>(child)) {
            byID.emplace(drive->getLogicalDriveID(), drive);
        }
    }

    for (HardDrive* spare : descendants<HardDrive>()) {
        if (spare->getSpareType() != EnumSpareType::Dedicated) continue;
        // The placeholders must go before real drives enter the same list. An ID without a match
        // is dropped, and one that several drives share links the spare to all of them.
        for (const std::uint32_t id : spare->takePlaceholderIDs()) {
            const auto [first, last] = byID.equal_range(id);
            for (auto match = first; match != last; ++match) {
                spare->addAssignedLogical(match->second);
            }
        }
    }
}
