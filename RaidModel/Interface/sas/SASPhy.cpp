#include "RaidModel/Interface/sas/SASPhy.h"

#include "RaidModel/Interface/xml/XmlFields.h"

namespace {

constexpr std::uint32_t kExpectedAttributes = 13;

template <typename Properties, typename Visitor>
void forEachField(Properties& phy, Visitor visit) {
    visit("SASaddress", phy.SASaddress);
    visit("initiatorProtocols", phy.initiatorProtocols);
    visit("targetProtocols", phy.targetProtocols);
    visit("attachedPhyID", phy.attachedPhyID);
    visit("attachedSASaddress", phy.attachedSASaddress);
    visit("attachedInitiatorProtocols", phy.attachedInitiatorProtocols);
    visit("attachedTargetProtocols", phy.attachedTargetProtocols);
    visit("attachedDeviceType", phy.attachedDeviceType);
    visit("negPhyLinkRate", phy.negPhyLinkRate);
    visit("progMinPhyLinkRate", phy.progMinPhyLinkRate);
    visit("progMaxPhyLinkRate", phy.progMaxPhyLinkRate);
    visit("hwMinPhyLinkRate", phy.hwMinPhyLinkRate);
    visit("hwMaxPhyLinkRate", phy.hwMaxPhyLinkRate);
    visit("phyChangeCount", phy.phyChangeCount);
    visit("virtualPhy", phy.virtualPhy);
    visit("pathTimeout", phy.pathTimeout);
    visit("routingType", phy.routingType);
}

}  // namespace

SASPhy::SASPhy(std::uint32_t phyID, const Properties& properties) : properties_(properties) {
    addr.setSASPhyID(phyID);
}

SASPhy::SASPhy(std::uint32_t phyID, const char* sasAddress, std::uint8_t initiatorProtocols,
               std::uint8_t targetProtocols, std::uint32_t attachedPhyID,
               const char* attachedSASAddress, std::uint8_t attachedInitiatorProtocols,
               std::uint8_t attachedTargetProtocols, EnumSASDeviceType attachedDeviceType,
               EnumSASNegotiatedLinkRate negPhyLinkRate, EnumSASProgrammedLinkRate progMin,
               EnumSASProgrammedLinkRate progMax, EnumSASHardwareLinkRate hwMin,
               EnumSASHardwareLinkRate hwMax, std::uint8_t phyChangeCount, bool virtualPhy,
               std::uint8_t pathTimeout, EnumSASRoutingType routingType)
    : SASPhy(phyID, {sasAddress, initiatorProtocols, targetProtocols,
                     static_cast<std::int32_t>(attachedPhyID), attachedSASAddress,
                     attachedInitiatorProtocols, attachedTargetProtocols, attachedDeviceType,
                     negPhyLinkRate, progMin, progMax, hwMin, hwMax, phyChangeCount, virtualPhy,
                     pathTimeout, routingType}) {}

SASPhy::SASPhy(SimpleXmlParser& parser) {
    attributes.setInitElements(kExpectedAttributes);
    build(parser);
}

SASPhy& SASPhy::operator=(const SASPhy& other) {
    addr.setSASPhyID(other.getPhyID());
    properties_ = other.properties_;
    return *this;
}

void SASPhy::writeTo(Writer* writer) const {
    RaidObject::writeTo(writer);
    forEachField(properties_, FieldWriter(writer));
}

void SASPhy::build(SimpleXmlParser& parser) {
    readElement(parser, kTypeName);
    initBaseAttributes();
    properties_ = {};
    forEachField(properties_, FieldReader(attributes));
}
