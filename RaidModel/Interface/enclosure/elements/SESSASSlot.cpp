#include "RaidModel/Interface/enclosure/elements/SESSASSlot.h"

#include "RaidModel/Interface/enclosure/elements/SESArrayDevice.h"
#include "RaidModel/Interface/enclosure/elements/SESDevice.h"
#include "RaidModel/Interface/sas/SASPhy.h"
#include "RaidModel/Interface/xml/XmlFields.h"
#include "foundation/xml/SimpleXmlParser.h"

namespace {

constexpr std::uint32_t kExpectedAttributes = 10;

template <typename Details, typename Visitor>
void forEachField(Details& details, Visitor visit) {
    visit("notAllPhys", details.notAllPhys);
    visit("eip", details.eip);
    visit("invalid", details.invalid);
    visit("elementIndex", details.elementIndex);
    visit("descriptorType", details.descriptorType);
    visit("bayNumber", details.bayNumber);
}

}  // namespace

template <typename Slot>
SESSASSlot<Slot>::SESSASSlot(std::uint32_t status, std::string descriptor, bool notAllPhys,
                             bool eip, bool invalid, std::uint32_t elementIndex,
                             EnumSESAdditionalElementDescriptorTypes descriptorType,
                             std::uint32_t bayNumber, std::uint32_t numberOfPhys)
    : Slot(status, std::move(descriptor), SESProtocol::SAS), details_{notAllPhys,     eip,
                                                                      invalid,        elementIndex,
                                                                      descriptorType, bayNumber,
                                                                      numberOfPhys} {}

template <typename Slot>
SESSASSlot<Slot>::SESSASSlot(SimpleXmlParser& parser)
    : Slot(codeOf(SESStatusCode::Unknown), "", SESProtocol::None) {
    this->attributes.setInitElements(kExpectedAttributes);
    SESSASSlot::build(parser);
}

template <typename Slot>
void SESSASSlot<Slot>::writeTo(Writer* writer) const {
    Slot::writeTo(writer);
    forEachField(details_, FieldWriter(writer));
}

template <typename Slot>
void SESSASSlot<Slot>::build(SimpleXmlParser& parser) {
    this->readElement(parser, this->serializedName(), [&] {
        if (parser.tagIs(SASPhy::kTypeName)) this->addChild(makeRebuilt<SASPhy>(parser).release());
    });
    Slot::build();
    forEachField(details_, FieldReader(this->attributes));
}

template <typename Slot>
void SESSASSlot<Slot>::descendantAdded(RaidObject* descendant) {
    Slot::descendantAdded(descendant);
    fileIn(phys_, descendant);
}

template class SESSASSlot<SESDevice>;
template class SESSASSlot<SESArrayDevice>;
