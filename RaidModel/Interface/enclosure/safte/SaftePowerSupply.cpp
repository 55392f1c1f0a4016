#include "RaidModel/Interface/enclosure/safte/SaftePowerSupply.h"

#include "RaidModel/Interface/xml/XmlFields.h"

namespace {

constexpr std::uint32_t kExpectedAttributes = 8;

}  // namespace

SaftePowerSupply::SaftePowerSupply(Enclosure* enclosure, STATUS status, std::uint32_t itemNumber)
    : EnclosureItem(ITEM_TYPE::PowerSupply, itemNumber), status_(status) {
    const auto scope = traceScope("SaftePowerSupply::SaftePowerSupply(Enclosure *, ...)");
    join(enclosure);
}

SaftePowerSupply::SaftePowerSupply(Enclosure* enclosure, std::uint32_t itemNumber,
                                   SimpleXmlParser& parser)
    : EnclosureItem(ITEM_TYPE::PowerSupply, itemNumber) {
    const auto scope = traceScope("SaftePowerSupply::SaftePowerSupply(SimpleXmlParser &xmlParser)");
    attributes.setInitElements(kExpectedAttributes);
    SaftePowerSupply::build(parser);
    join(enclosure);
}

SaftePowerSupply::~SaftePowerSupply() {
    const auto scope = traceScope("SaftePowerSupply::~SaftePowerSupply()");
}

void SaftePowerSupply::writeTo(Writer* writer) const {
    EnclosureItem::writeTo(writer);
    writer->writeInt("powerSupplyStatus", codeOf(status_));
}

void SaftePowerSupply::build(SimpleXmlParser& parser) {
    readItem(parser);
    const FieldReader read(attributes);
    read("powerSupplyStatus", status_);
}
