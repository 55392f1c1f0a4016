#include "RaidModel/Interface/enclosure/ses/SESEnclosureDevice.h"

#include <algorithm>

#include "RaidModel/Interface/enclosure/safte/SafteConfig.h"
#include "RaidModel/Interface/enclosure/safte/SafteStatus.h"
#include "RaidModel/Interface/xml/Writer.h"

namespace {

constexpr std::uint32_t kExpectedAttributes = 36;

bool isWorking(SESStatusCode code) {
    return code == SESStatusCode::OK || code == SESStatusCode::Noncritical;
}

bool isBroken(SESStatusCode code) {
    return code == SESStatusCode::Critical || code == SESStatusCode::Unrecoverable;
}

SafteFanStatus fanStatusOf(SESElementStatus fan) {
    using enum SafteFanStatus;
    if (isWorking(fan.code())) return Operational;
    if (isBroken(fan.code())) return Malfunctioning;
    return fan.code() == SESStatusCode::NotInstalled ? NotInstalled : Unknown;
}

SaftePowerSupplyStatus supplyStatusOf(SESElementStatus supply) {
    using enum SaftePowerSupplyStatus;
    if (isWorking(supply.code())) return supply.isOff() ? OperationalOff : OperationalOn;
    if (isBroken(supply.code())) return supply.isOff() ? MalfunctioningOff : MalfunctioningOn;
    if (supply.code() == SESStatusCode::NotInstalled) return NotPresent;
    return supply.code() == SESStatusCode::NotAvailable ? Present : Unknown;
}

SafteDoorLockStatus doorLockStatusOf(const std::vector<SESElementStatus>& locks) {
    using enum SafteDoorLockStatus;
    if (locks.empty()) return Unknown;
    return std::ranges::any_of(locks, &SESElementStatus::isUnlocked) ? Unlocked : Locked;
}

void translate(auto& series, const std::vector<SESElementStatus>& elements, auto byteOf) {
    series.assign(elements.size(), [&](std::size_t i) {
        return static_cast<std::uint8_t>(std::invoke(byteOf, elements[i]));
    });
}

}  // namespace

SESEnclosureDevice::SESEnclosureDevice() {
    const auto scope = traceScope("SESEnclosureDevice::SESEnclosureDevice()");
}

SESEnclosureDevice::SESEnclosureDevice(Adapter* adapter, Channel* channel, std::uint32_t deviceID,
                                       const char* vendor, const char* model,
                                       const char* serialNumber, const char* firmwareLevel,
                                       EnumPhysicalDeviceState state, const char* fruNumber)
    : PhysicalDevice(adapter, channel, deviceID, EnumPhysicalDeviceType::Processor, vendor, model,
                     serialNumber, firmwareLevel, state, fruNumber) {
    const auto scope = traceScope("SESEnclosureDevice::SESEnclosureDevice(Adapter *, ...)");
}

SESEnclosureDevice::SESEnclosureDevice(const SESEnclosureDevice& other) : PhysicalDevice(other) {
    const auto scope =
        traceScope("SESEnclosureDevice::SESEnclosureDevice(const SESEnclosureDevice &)");
}

SESEnclosureDevice::SESEnclosureDevice(Adapter*, Channel*, SimpleXmlParser& parser) {
    const auto scope =
        traceScope("SESEnclosureDevice::SESEnclosureDevice(SimpleXmlParser &xmlParser)");
    attributes.setInitElements(kExpectedAttributes);
    SESEnclosureDevice::build(parser);
}

SESEnclosureDevice::~SESEnclosureDevice() {
    const auto scope = traceScope("SESEnclosureDevice::~SESEnclosureDevice()");
}

void SESEnclosureDevice::writeTo(Writer* writer) const {
    PhysicalDevice::writeTo(writer);
    writer->writeBool("safteDataValid", safteDataValid);
}

void SESEnclosureDevice::build(SimpleXmlParser& parser) { readDevice(parser); }

void SESEnclosureDevice::setConfigurationPage(Buffer page) {
    configurationPage_ = std::move(page);
    SESConfigurationPage(configurationPage_.view()).appendTypes(1, types_);
}

void SESEnclosureDevice::setStatusPage(Buffer page) {
    statusPage_ = std::move(page);
    const std::size_t count = SESConfigurationPage(configurationPage_.view()).primaryTypeCount();
    forEachElement(SESTypeHeaders(types_.headers).first(count),
                   [&](SESElementType type, std::size_t offset) {
                       if (auto* list = listFor(type)) {
                           list->emplace_back(statusPage_.view().le32(offset));
                       }
                   });
    sesDataValid_ = true;
}

std::vector<SESElementStatus>* SESEnclosureDevice::listFor(SESElementType type) {
    switch (type) {
        case SESElementType::DeviceSlot: return &devices_;
        case SESElementType::PowerSupply: return &powerSupplies_;
        case SESElementType::Cooling: return &fans_;
        case SESElementType::TemperatureSensor: return &tempSensors_;
        case SESElementType::DoorLock: return &doorLocks_;
        case SESElementType::AudibleAlarm: return &speakers_;
        default: return nullptr;
    }
}

void SESEnclosureDevice::initSafteData() {
    deleteAllChildren();
    sasPhys.clear();

    auto config = makeOwned<SafteConfig>();
    auto status = makeOwned<SafteStatus>();
    safteDataValid = config && status;
    if (!safteDataValid) return;

    translateInto(*config);
    translateInto(*status);
    addChild(config.release());
    addChild(status.release());
}

void SESEnclosureDevice::translateInto(SafteConfig& config) const {
    config.setFanCount(fans_.size());
    config.setPowerSupplyCount(powerSupplies_.size());
    config.setDeviceSlotCount(devices_.size());
    config.setDoorLockPresent(doorLocks_.size());
    config.setTempSensorCount(tempSensors_.size());
    config.setAudibleAlarmPresent(speakers_.size());
    config.setCelsius(true);
}

void SESEnclosureDevice::translateInto(SafteStatus& status) const {
    SafteStatus::Readings& readings = status.editReadings();
    translate(readings.fans, fans_, fanStatusOf);
    translate(readings.powerSupplies, powerSupplies_, supplyStatusOf);
    translate(readings.slotDeviceIDs, devices_, &SESElementStatus::slotAddress);
    // The readings keep the offset that SES gives them, which is not SAF-TE's.
    translate(readings.temperatures, tempSensors_, &SESElementStatus::temperatureReading);
    readings.doorLock = doorLockStatusOf(doorLocks_);
    if (std::ranges::any_of(speakers_, &SESElementStatus::isSounding)) {
        readings.speaker = SafteSpeakerStatus::On;
    }
    if (std::ranges::any_of(tempSensors_, &SESElementStatus::isPastThreshold)) {
        readings.tempFlags1 = SafteStatus::kTemperatureAlert;
    }
}
