#include "RaidModel/Interface/enclosure/safte/SafteStatus.h"

#include <cstdio>

#include "RaidModel/Interface/enclosure/safte/SafteConfig.h"
#include "RaidModel/Interface/xml/Writer.h"
#include "foundation/FixedText.h"

namespace {

void writeSeries(Writer* writer, const char* prefix, const auto& series) {
    char name[sizeof(ShortText)];
    for (unsigned i = 0; i < series.size(); ++i) {
        std::snprintf(name, sizeof name, "%s%u", prefix, i);
        writer->writeInt(name, series[i]);
    }
}

}  // namespace

SafteStatus::SafteStatus() { const auto scope = traceScope("SafteStatus::SafteStatus()"); }

SafteStatus::SafteStatus(const SafteStatus& other) : RaidObject(), readings_(other.readings_) {
    const auto scope = traceScope("SafteStatus::SafteStatus(SafteStatus &)");
}

SafteStatus::~SafteStatus() { const auto scope = traceScope("SafteStatus::~SafteStatus()"); }

void SafteStatus::writeTo(Writer* writer) const {
    RaidObject::writeTo(writer);
    writeSeries(writer, "fan", readings_.fans);
    writeSeries(writer, "powerSupply", readings_.powerSupplies);
    writeSeries(writer, "slot", readings_.slotDeviceIDs);
    writer->writeInt("doorLock", codeOf(readings_.doorLock));
    writer->writeInt("speaker", codeOf(readings_.speaker));
    writeSeries(writer, "tempSensor", readings_.temperatures);
    writer->writeInt("tempFlags1", readings_.tempFlags1);
    writer->writeInt("tempFlags2", readings_.tempFlags2);
}

void SafteStatus::initFieldsFromData(const SafteConfig& config, ByteView buffer) {
    std::size_t position = 0;
    const auto takeByte = [&] { return buffer.u8(position++); };
    const auto takeSeries = [&](auto& series, std::size_t count) {
        series.assign(count, [&](std::size_t i) { return buffer.u8(position + i); });
        position += count;
    };

    takeSeries(readings_.fans, config.getFanCount());
    takeSeries(readings_.powerSupplies, config.getPowerSupplyCount());
    takeSeries(readings_.slotDeviceIDs, config.getDeviceSlotCount());
    readings_.doorLock = SafteDoorLockStatus{takeByte()};
    readings_.speaker = SafteSpeakerStatus{takeByte()};
    takeSeries(readings_.temperatures, config.getTempSensorCount());
    readings_.tempFlags1 = takeByte();
    readings_.tempFlags2 = takeByte();
}

std::int32_t SafteStatus::getSlotNumberFromDeviceID(std::int32_t deviceID) const {
    const auto& slots = readings_.slotDeviceIDs;
    for (std::size_t slot = 0; slot < slots.capacity(); ++slot) {
        if (slots[slot] == deviceID) return slot;
    }
    return MAX_LONG;
}

std::int32_t SafteStatus::getDeviceIDFromSlotNumber(std::int32_t slot) const {
    const auto& slots = readings_.slotDeviceIDs;
    return static_cast<std::size_t>(slot) < slots.capacity() ? slots[slot] : MAX_LONG;
}
