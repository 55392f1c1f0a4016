#include "RaidModel/Interface/enclosure/safte/SafteSlot.h"

#include "RaidModel/Interface/xml/XmlFields.h"

namespace {

constexpr std::uint32_t kExpectedAttributes = 9;

// The device slot status byte
constexpr std::uint8_t kInserted = 0x01, kReadyForInsertionRemoval = 0x02, kPrepared = 0x04;

}  // namespace

SafteSlot::SafteSlot(Enclosure* enclosure, std::uint32_t scsiID, std::uint8_t slotStatus,
                     std::uint32_t itemNumber)
    : EnclosureItem(ITEM_TYPE::Slot, itemNumber), scsiID_(scsiID) {
    const auto scope = traceScope("SafteSlot::SafteSlot(Enclosure *, ...)");
    setSlotStatus(slotStatus);
    join(enclosure);
}

SafteSlot::SafteSlot(Enclosure* enclosure, std::uint32_t itemNumber, SimpleXmlParser& parser)
    : EnclosureItem(ITEM_TYPE::Slot, itemNumber) {
    const auto scope = traceScope("SafteSlot::SafteSlot(SimpleXmlParser &xmlParser)");
    attributes.setInitElements(kExpectedAttributes);
    SafteSlot::build(parser);
    join(enclosure);
}

SafteSlot::~SafteSlot() { const auto scope = traceScope("SafteSlot::~SafteSlot()"); }

void SafteSlot::writeTo(Writer* writer) const {
    EnclosureItem::writeTo(writer);
    writer->writeULong("scsiID", scsiID_);
    writer->writeULong("deviceInserted", deviceInserted_);
    writer->writeULong("readyForInsertionRemoval", readyForInsertionRemoval_);
    writer->writeULong("preparedForOperation", preparedForOperation_);
}

void SafteSlot::build(SimpleXmlParser& parser) {
    readItem(parser);
    const FieldReader read(attributes);
    read("scsiID", scsiID_);
    read("deviceInserted", deviceInserted_);
    read("readyForInsertionRemoval", readyForInsertionRemoval_);
    read("preparedForOperation", preparedForOperation_);
}

void SafteSlot::setSlotStatus(std::uint8_t status) {
    deviceInserted_ = status & kInserted;
    readyForInsertionRemoval_ = status & kReadyForInsertionRemoval;
    preparedForOperation_ = status & kPrepared;
}
