#include "RaidModel/Interface/enclosure/safte/EnclosureItem.h"

#include "RaidModel/Interface/enclosure/safte/Enclosure.h"
#include "RaidModel/Interface/xml/XmlFields.h"

namespace {

constexpr struct {
    const char* name;
    const char* (KavrelFruInfo::*get)() const;
    void (KavrelFruInfo::*set)(const char*);
} kFruTexts[] = {
    {"fruPartNum", &KavrelFruInfo::getPartNum, &KavrelFruInfo::setPartNum},
    {"fruSerialNum", &KavrelFruInfo::getSerialNum, &KavrelFruInfo::setSerialNum},
    {"fruDateOfMfr", &KavrelFruInfo::getDateOfManufacture, &KavrelFruInfo::setDateOfManufacture},
    {"fruVendor", &KavrelFruInfo::getVendor, nullptr},
    {"fruType", &KavrelFruInfo::getType, &KavrelFruInfo::setType},
};

}  // namespace

EnclosureItem::EnclosureItem(ITEM_TYPE type, std::uint32_t itemNumber)
    : type_(type), number_(itemNumber) {
    const auto scope = traceScope("EnclosureItem::EnclosureItem(Enclosure *, ...)");
}

EnclosureItem::EnclosureItem(Enclosure* enclosure, ITEM_TYPE type, std::uint32_t itemNumber)
    : EnclosureItem(type, itemNumber) {
    join(enclosure);
}

EnclosureItem::~EnclosureItem() {
    const auto scope = traceScope("EnclosureItem::~EnclosureItem()");
}

void EnclosureItem::join(Enclosure* enclosure) { enclosure->addChild(this); }

void EnclosureItem::writeTo(Writer* writer) const {
    RaidObject::writeTo(writer);
    writer->writeInt("itemType", codeOf(type_));
    writer->writeULong("itemNum", number_);
    if (!fru_) return;
    for (const auto& text : kFruTexts) writer->writeString(text.name, (*fru_.*text.get)());
}

void EnclosureItem::build() {
    const FieldReader read(attributes);
    read("itemType", type_);
    read("itemNum", number_);
    for (const auto& text : kFruTexts) {
        if (!text.set || !attributes.Exists(text.name)) continue;
        if (!fru_) fru_.emplace();
        (*fru_.*text.set)(attributes.GetValue(text.name));
    }
}

void EnclosureItem::readItem(SimpleXmlParser& parser) {
    readElement(parser, serializedName());
    build();
}
