#include "RaidModel/Interface/sas/SASConnector.h"

#include "RaidModel/Interface/xml/XmlFields.h"

namespace {

constexpr std::uint32_t kExpectedAttributes = 64;

// Leaves out the IDs that `written` has set: no parser accepts an attribute twice in one element.
template <typename Properties, typename Visitor>
void forEachField(Properties& connector, Visitor visit, const Addr& written = Addr()) {
    if (!isSet(written.getChannelID())) visit("channelID", connector.channelID);
    if (!isSet(written.getDeviceID())) visit("deviceID", connector.deviceID);
    visit("laneID", connector.laneID);
    visit("SASaddress", connector.SASaddress);
    if (!isSet(written.getSASPhyID())) visit("phyID", connector.phyID);
    visit("connectorID", connector.connectorID);
    visit("connectorType", connector.connectorType);
    visit("connectorName", connector.connectorName);
}

}  // namespace

SASConnector::SASConnector() { const auto scope = traceScope("SASConnector::SASConnector()"); }

SASConnector::SASConnector(SimpleXmlParser& parser) {
    const auto scope = traceScope("SASConnector::SASConnector(Adapter *, SimpleXmlParser &)");
    attributes.setInitElements(kExpectedAttributes);
    build(parser);
}

SASConnector::~SASConnector() { const auto scope = traceScope("SASConnector::~SASConnector()"); }

void SASConnector::writeTo(Writer* writer) const {
    RaidObject::writeTo(writer);
    forEachField(properties, FieldWriter(writer), getAddr());
}

void SASConnector::build(SimpleXmlParser& parser) {
    readElement(parser, kTypeName);
    initBaseAttributes();
    forEachField(properties, FieldReader(attributes));
}
