// The enclosure as a node of the tree, and the sensors among its children.

#include "RaidModel/Interface/enclosure/ses/SES2EnclosureDevice.h"

#include <algorithm>
#include <string_view>

#include "RaidModel/Interface/enclosure/elements/SESArrayDeviceSAS.h"
#include "RaidModel/Interface/enclosure/elements/SESDeviceSAS.h"
#include "RaidModel/Interface/xml/XmlFields.h"
#include "foundation/xml/SimpleXmlParser.h"

namespace {

constexpr std::uint32_t kExpectedAttributes = 35;
constexpr std::int32_t kSES2VersionDescriptor = 0x03E0;

/// Slots without SAS status come back as plain elements.
Owned<SESElement> rebuildElement(SimpleXmlParser& parser) {
    const std::string_view typeName = parser.getValue() ? parser.getValue() : "";
    const auto names = [&](const char* name) { return typeName.find(name) != typeName.npos; };
    if (names(SESDeviceSAS::kTypeName)) return makeRebuilt<SESDeviceSAS>(parser);
    if (names(SESArrayDeviceSAS::kTypeName)) return makeRebuilt<SESArrayDeviceSAS>(parser);
    return makeRebuilt<SESElement>(parser);
}

}  // namespace

SES2EnclosureDevice::SES2EnclosureDevice() {
    const auto scope = traceScope("SES2EnclosureDevice::SES2EnclosureDevice()");
}

SES2EnclosureDevice::SES2EnclosureDevice(Adapter* adapter, Channel* channel, std::uint32_t deviceID,
                                         const char* vendor, const char* model,
                                         const char* serialNumber, const char* firmwareLevel,
                                         EnumPhysicalDeviceState state, const char* fruNumber)
    : PhysicalDevice(adapter, channel, deviceID, EnumPhysicalDeviceType::SES2Enclosure, vendor,
                     model, serialNumber, firmwareLevel, state, fruNumber) {
    const auto scope = traceScope("SES2EnclosureDevice::SES2EnclosureDevice(Adapter *, ...)");
}

SES2EnclosureDevice::SES2EnclosureDevice(const SES2EnclosureDevice& other) : PhysicalDevice(other) {
    const auto scope =
        traceScope("SES2EnclosureDevice::SES2EnclosureDevice(const SES2EnclosureDevice &)");
}

SES2EnclosureDevice::SES2EnclosureDevice(Adapter*, Channel*, SimpleXmlParser& parser) {
    const auto scope =
        traceScope("SES2EnclosureDevice::SES2EnclosureDevice(SimpleXmlParser &xmlParser)");
    attributes.setInitElements(kExpectedAttributes);
    SES2EnclosureDevice::build(parser);
}

SES2EnclosureDevice::~SES2EnclosureDevice() {
    const auto scope = traceScope("SES2EnclosureDevice::~SES2EnclosureDevice()");
}

void SES2EnclosureDevice::writeTo(Writer* writer) const {
    PhysicalDevice::writeTo(writer);
    writer->writeInt("sesVersionDescriptor", kSES2VersionDescriptor);
    writer->writeString("enclosureLogicalID", getEnclosureLogicalID());
}

void SES2EnclosureDevice::build(SimpleXmlParser& parser) {
    readDevice(parser, [&] {
        if (parser.tagIs(SESElement::kTypeName) && parser.nameIs("typeName")) {
            addChild(rebuildElement(parser).release());
        }
    });
    const FieldReader read(attributes);
    read("enclosureLogicalID", enclosureLogicalID);
}

void SES2EnclosureDevice::addChild(RaidObject* child) {
    SES2EnclosureDevice::addChild(child, getChildCount());
}

void SES2EnclosureDevice::addChild(RaidObject* child, std::uint32_t index) {
    numbering_.number(child);
    PhysicalDevice::addChild(child, index);
}

void SES2EnclosureDevice::descendantAdded(RaidObject* descendant) {
    PhysicalDevice::descendantAdded(descendant);
    if (!fileIn(elements_, descendant)) return;
    if (fileIn(devices_, descendant)) {
        fileIn(sasDevices_, descendant);
    } else if (fileIn(arrayDevices_, descendant)) {
        fileIn(sasArrayDevices_, descendant);
    } else {
        fileIn(otherElements_, descendant);
    }
}

std::vector<SESElement*> SES2EnclosureDevice::elementsOf(SESElementType type) const {
    std::vector<SESElement*> found;
    for (RaidObject* child : children()) {
        auto* element = objectCast<SESElement>(child);
        if (element && element->getType() == type) found.push_back(element);
    }
    return found;
}

SESStatusCode SES2EnclosureDevice::statusOf(SESElementType type, std::size_t n) const {
    const SESElement* element = entryAt(elementsOf(type), n);
    return element ? SESElementStatus(element->getStatus()).code() : SESStatusCode::Unknown;
}

std::uint16_t SES2EnclosureDevice::getFanCount() const {
    return elementsOf(SESElementType::Cooling).size();
}

std::uint16_t SES2EnclosureDevice::getPowerSupplyCount() const {
    return elementsOf(SESElementType::PowerSupply).size();
}

std::uint16_t SES2EnclosureDevice::getTempSensorCount() const {
    return elementsOf(SESElementType::TemperatureSensor).size();
}

SESStatusCode SES2EnclosureDevice::getFanStatus(std::uint16_t n) const {
    return statusOf(SESElementType::Cooling, n);
}

SESStatusCode SES2EnclosureDevice::getPowerSupplyStatus(std::uint16_t n) const {
    return statusOf(SESElementType::PowerSupply, n);
}

SESStatusCode SES2EnclosureDevice::getTempSensorStatus(std::uint16_t n) const {
    return statusOf(SESElementType::TemperatureSensor, n);
}

bool SES2EnclosureDevice::isTempOutOfRange() const {
    return std::ranges::any_of(elementsOf(SESElementType::TemperatureSensor), [](auto* sensor) {
        const SESElementStatus status(sensor->getStatus());
        return status.code() != SESStatusCode::OK || status.isPastThreshold();
    });
}

std::int32_t SES2EnclosureDevice::getCelciusTemperature() const {
    std::int32_t degrees = MAX_LONG;
    for (const SESElement* sensor : elementsOf(SESElementType::TemperatureSensor)) {
        const SESElementStatus status(sensor->getStatus());
        if (status.temperatureReading() != 0) degrees = status.degreesCelsius();
    }
    return degrees;
}
