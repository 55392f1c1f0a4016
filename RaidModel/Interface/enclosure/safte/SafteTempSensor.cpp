#include "RaidModel/Interface/enclosure/safte/SafteTempSensor.h"

#include "RaidModel/Interface/xml/XmlFields.h"

namespace {

constexpr std::uint32_t kExpectedAttributes = 9;
constexpr std::int32_t kReadingAtZero = 10;

}  // namespace

SafteTempSensor::SafteTempSensor(Enclosure* enclosure, std::int32_t temperature, bool outOfRange,
                                 std::uint32_t itemNumber)
    : EnclosureItem(ITEM_TYPE::TempSensor, itemNumber),
      temperature_(temperature),
      outOfRange_(outOfRange) {
    const auto scope = traceScope("SafteTempSensor::SafteTempSensor(Enclosure *, ...)");
    join(enclosure);
}

SafteTempSensor::SafteTempSensor(Enclosure* enclosure, std::uint32_t itemNumber,
                                 SimpleXmlParser& parser)
    : EnclosureItem(ITEM_TYPE::TempSensor, itemNumber) {
    const auto scope = traceScope("SafteTempSensor::SafteTempSensor(SimpleXmlParser &xmlParser)");
    attributes.setInitElements(kExpectedAttributes);
    SafteTempSensor::build(parser);
    join(enclosure);
}

SafteTempSensor::~SafteTempSensor() {
    const auto scope = traceScope("SafteTempSensor::~SafteTempSensor()");
}

void SafteTempSensor::writeTo(Writer* writer) const {
    EnclosureItem::writeTo(writer);
    writer->writeInt("temperature", temperature_);
    writer->writeBool("outOfRange", outOfRange_);
}

void SafteTempSensor::build(SimpleXmlParser& parser) {
    readItem(parser);
    const FieldReader read(attributes);
    read("temperature", temperature_);
    read("outOfRange", outOfRange_);
}

void SafteTempSensor::setTemperature(std::uint8_t reading) {
    temperature_ = reading - kReadingAtZero;
}
