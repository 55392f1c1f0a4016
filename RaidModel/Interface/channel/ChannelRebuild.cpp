#include "RaidModel/Interface/channel/SASChannel.h"
#include "RaidModel/Interface/device/CDROMDrive.h"
#include "RaidModel/Interface/device/HardDrive.h"
#include "RaidModel/Interface/device/OtherDevice.h"
#include "RaidModel/Interface/device/TapeDrive.h"
#include "RaidModel/Interface/enclosure/safte/Enclosure.h"
#include "RaidModel/Interface/enclosure/ses/SES2EnclosureDevice.h"
#include "foundation/xml/SimpleXmlParser.h"

void Channel::readChannel(Adapter* adapter, SimpleXmlParser& parser) {
    adapter_ = adapter;
    readElement(parser, serializedName(), [&] {
        if (!parser.foundStartTag()) return;
        // Each device is stamped with the ID as it is added.
        if (attributes.Exists("channelID")) addr.setChannelID(attributes.GetULong("channelID"));
        addChild(readDevice(parser).release());
    });
    Channel::build();
}

Owned<RaidObject> Channel::readDevice(SimpleXmlParser& parser) {
    if (parser.tagIs("HardDrive")) return makeRebuilt<HardDrive>(adapter_, this, parser);
    if (parser.tagIs("TapeDrive")) return makeRebuilt<TapeDrive>(adapter_, this, parser);
    if (parser.tagIs("CDROMDrive")) return makeRebuilt<CDROMDrive>(adapter_, this, parser);
    if (parser.tagIs("PhysicalDevice")) return makeRebuilt<OtherDevice>(adapter_, this, parser);
    if (parser.tagIs("Enclosure")) return makeRebuilt<Enclosure>(adapter_, this, parser);
    if (parser.tagIs("SESEnclosureDevice") && isInstanceOf(SASChannel::kTypeName)) {
        return makeRebuilt<SES2EnclosureDevice>(adapter_, this, parser);
    }
    return nullptr;
}
