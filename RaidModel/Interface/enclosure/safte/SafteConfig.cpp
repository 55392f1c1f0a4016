#include "RaidModel/Interface/enclosure/safte/SafteConfig.h"

#include "RaidModel/Interface/xml/XmlFields.h"

namespace {

constexpr std::uint32_t kExpectedAttributes = 7;

// The door lock, the speaker, two bytes of temperature flags and the closing byte.
constexpr std::uint16_t kFixedStatusBytes = 5;

template <typename Values, typename Visitor>
void forEachField(Values& values, Visitor visit) {
    visit("fanCount", values.fans);
    visit("powerSupplyCount", values.powerSupplies);
    visit("slotCount", values.slots);
    visit("doorLockPresent", values.doorLocks);
    visit("tempSensorCount", values.tempSensors);
    visit("speakerPresent", values.audibleAlarms);
    visit("celsius", values.celsius);
}

}  // namespace

SafteConfig::SafteConfig() { const auto scope = traceScope("SafteConfig::SafteConfig()"); }

SafteConfig::SafteConfig(const SafteConfig& other) : RaidObject(), values_(other.values_) {
    const auto scope = traceScope("SafteConfig::SafteConfig(SafteConfig &)");
}

SafteConfig::SafteConfig(Enclosure*, SimpleXmlParser& parser) {
    const auto scope = traceScope("SafteConfig::SafteConfig(SimpleXmlParser &xmlParser)");
    attributes.setInitElements(kExpectedAttributes);
    SafteConfig::build(parser);
}

SafteConfig::~SafteConfig() { const auto scope = traceScope("SafteConfig::~SafteConfig()"); }

void SafteConfig::writeTo(Writer* writer) const {
    RaidObject::writeTo(writer);
    forEachField(values_, FieldWriter(writer));
}

void SafteConfig::build(SimpleXmlParser& parser) {
    readElement(parser, kTypeName);
    forEachField(values_, FieldReader(attributes));
}

void SafteConfig::initFieldsFromData(ByteView buffer) {
    values_ = {
        .fans = buffer.u8(SAFTE_CONFIG::kFans),
        .powerSupplies = buffer.u8(SAFTE_CONFIG::kPowerSupplies),
        .slots = buffer.u8(SAFTE_CONFIG::kSlots),
        .doorLocks = buffer.u8(SAFTE_CONFIG::kDoorLock),
        .tempSensors = buffer.u8(SAFTE_CONFIG::kTempSensors),
        .audibleAlarms = buffer.u8(SAFTE_CONFIG::kAudibleAlarm),
        .vendorUnique = buffer.u8(SAFTE_CONFIG::kVendorUnique),
        .celsius = buffer.flag(SAFTE_CONFIG::kFlags, SAFTE_CONFIG::kCelsius),
    };
}

std::uint16_t SafteConfig::getStatusLength() const {
    return values_.fans + values_.powerSupplies + values_.slots + values_.tempSensors +
           kFixedStatusBytes;
}

void SafteConfig::setReserved(const std::uint8_t* text) {
    for (std::size_t i = 0; i < reserved_.size() && text[i] != 0; ++i) reserved_[i] = text[i];
}
