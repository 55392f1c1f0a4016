#include "RaidModel/Interface/enclosure/safte/SafteFan.h"

#include "RaidModel/Interface/xml/XmlFields.h"

namespace {

constexpr std::uint32_t kExpectedAttributes = 7;

}  // namespace

SafteFan::SafteFan(Enclosure* enclosure, STATUS status, std::uint32_t itemNumber)
    : EnclosureItem(ITEM_TYPE::Fan, itemNumber), status_(status) {
    const auto scope = traceScope("SafteFan::SafteFan(Enclosure *, ...)");
    join(enclosure);
}

SafteFan::SafteFan(Enclosure* enclosure, std::uint32_t itemNumber, SimpleXmlParser& parser)
    : EnclosureItem(ITEM_TYPE::Fan, itemNumber) {
    const auto scope = traceScope("SafteFan::SafteFan(SimpleXmlParser &xmlParser...)");
    attributes.setInitElements(kExpectedAttributes);
    SafteFan::build(parser);
    join(enclosure);
}

SafteFan::~SafteFan() { const auto scope = traceScope("SafteFan::~SafteFan()"); }

void SafteFan::writeTo(Writer* writer) const {
    EnclosureItem::writeTo(writer);
    writer->writeInt("fanStatus", codeOf(status_));
}

void SafteFan::build(SimpleXmlParser& parser) {
    readItem(parser);
    const FieldReader read(attributes);
    read("fanStatus", status_);
}
