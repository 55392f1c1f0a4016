#include "RaidModel/Interface/enclosure/safte/Enclosure.h"

#include "RaidModel/Interface/enclosure/safte/SafteFan.h"
#include "RaidModel/Interface/enclosure/safte/SaftePowerSupply.h"
#include "RaidModel/Interface/enclosure/safte/SafteSlot.h"
#include "RaidModel/Interface/enclosure/safte/SafteTempSensor.h"
#include "RaidModel/Interface/xml/XmlFields.h"
#include "foundation/xml/SimpleXmlParser.h"

namespace {

constexpr std::uint32_t kExpectedAttributes = 19;

/// Rebuilds the item that the parser stands on, if it is one more for `ofItsKind`.
template <typename Item>
void rebuildItem(Enclosure* enclosure, const std::vector<Item*>& ofItsKind,
                 SimpleXmlParser& parser) {
    if (!parser.tagIs(Item::kElementName)) return;
    makeRebuilt<Item>(enclosure, ofItsKind.size(), parser).release();  // it has joined the tree
}

}  // namespace

Enclosure::Enclosure() { const auto scope = traceScope("Enclosure::Enclosure()"); }

Enclosure::Enclosure(Adapter* adapter, Channel* channel, std::uint32_t deviceID, const char* vendor,
                     const char* model, const char* serialNumber, const char* firmwareLevel,
                     EnumPhysicalDeviceState state, const char* fruNumber)
    : PhysicalDevice(adapter, channel, deviceID, EnumPhysicalDeviceType::Processor, vendor, model,
                     serialNumber, firmwareLevel, state, fruNumber) {
    const auto scope = traceScope("Enclosure::Enclosure(Adapter *, ...)");
}

Enclosure::Enclosure(const Enclosure& other) : PhysicalDevice(other) {
    const auto scope = traceScope("Enclosure::Enclosure(const Enclosure &)");
}

Enclosure::Enclosure(Adapter*, Channel*, SimpleXmlParser& parser) {
    const auto scope = traceScope("Enclosure::Enclosure(SimpleXmlParser &xmlParser)");
    attributes.setInitElements(kExpectedAttributes);
    Enclosure::build(parser);
}

Enclosure::~Enclosure() { const auto scope = traceScope("Enclosure::~Enclosure()"); }

void Enclosure::writeTo(Writer* writer) const {
    PhysicalDevice::writeTo(writer);
    writer->writeBool("safteDataValid", safteDataValid);
}

void Enclosure::build(SimpleXmlParser& parser) {
    readDevice(parser, [&] {
        if (parser.tagIs(SafteConfig::kTypeName)) {
            addChild(makeRebuilt<SafteConfig>(this, parser).release());
        }
        rebuildItem(this, fans_, parser);
        rebuildItem(this, supplies_, parser);
        rebuildItem(this, slots_, parser);
        rebuildItem(this, sensors_, parser);
    });
    const FieldReader read(attributes);
    read("safteDataValid", safteDataValid);
}

void Enclosure::addChild(RaidObject* child) { Enclosure::addChild(child, getChildCount()); }

void Enclosure::addChild(RaidObject* child, std::uint32_t index) {
    numbering_.number(child);
    PhysicalDevice::addChild(child, index);
}

void Enclosure::descendantAdded(RaidObject* descendant) {
    PhysicalDevice::descendantAdded(descendant);
    if (!fileIn(items_, descendant)) return;
    const bool hasKind = fileIn(fans_, descendant) || fileIn(supplies_, descendant) ||
                         fileIn(slots_, descendant) || fileIn(sensors_, descendant);
    if (!hasKind) fileIn(otherItems_, descendant);
}

std::uint16_t Enclosure::getFanCount() const {
    return hasConfig() ? safteConfig->getFanCount() : 0;
}

std::uint16_t Enclosure::getPowerSupplyCount() const {
    return hasConfig() ? safteConfig->getPowerSupplyCount() : 0;
}

SafteFanStatus Enclosure::getFanStatus(std::uint16_t n) const {
    return hasStatus() ? SafteFanStatus{safteStatus->readings().fans[n]} : SafteFanStatus::Unknown;
}

SaftePowerSupplyStatus Enclosure::getPowerSupplyStatus(std::uint16_t n) const {
    return hasStatus() ? SaftePowerSupplyStatus{safteStatus->readings().powerSupplies[n]}
                       : SaftePowerSupplyStatus::Unknown;
}

bool Enclosure::isTempOutOfRange() const {
    if (!hasStatus()) return false;
    const SafteStatus::Readings& readings = safteStatus->readings();
    return readings.tempFlags1 != 0 || readings.tempFlags2 != 0;
}

std::int32_t Enclosure::getSlotNumberFromDeviceID(std::int32_t deviceID) const {
    return hasStatus() ? safteStatus->getSlotNumberFromDeviceID(deviceID) : MAX_LONG;
}
