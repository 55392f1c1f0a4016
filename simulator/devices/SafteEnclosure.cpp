/*
 * Answers READ BUFFER and WRITE BUFFER as a SAF-TE processor and passes other commands to the base
 * device. A read picks its answer by buffer ID and builds it afresh from the status bytes and the
 * disks in the slots; a write picks its effect by its first data byte. Written lights come back
 * with the next slot status, while identified slots are recorded but appear in no answer here.
 */
#include "simulator/devices/SafteEnclosure.h"

#include "simulator/devices/Disk.h"
#include "simulator/devices/Sense.h"

namespace sim {
namespace {

constexpr std::size_t kLightsPerSlot = 3;

std::uint8_t countOf(const auto& elements) { return static_cast<std::uint8_t>(elements.size()); }

}  // namespace

SafteEnclosure::SafteEnclosure(const DeviceSpec& spec, std::vector<Disk*> disks)
    : Device(spec, kProcessor),
      slots(std::move(disks)),
      lights(slots.size(), Bytes(kLightsPerSlot)) {}

Reply SafteEnclosure::execute(const Request& request) {
    constexpr Field kBuffer = u8(2), kLength = be24(6);
    if (request.op != Op::ReadBuffer && request.op != Op::WriteBuffer)
        return Device::execute(request);
    if (get(request.cdb, kLength) != request.data.size()) return sense::invalidCommandField();

    // The slots are public and may have changed in number since construction, and both paths below
    // index the lights by slot. Slots that remain keep their bytes; new ones start at zero.
    lights.resize(slots.size(), Bytes(kLightsPerSlot));
    if (request.op == Op::WriteBuffer) return writeBuffer(request.data);
    return readBuffer(get(request.cdb, kBuffer));
}

Bytes SafteEnclosure::inquiryData() const {
    constexpr std::size_t kInterfaceName = 44;
    Bytes data = Device::inquiryData();
    putBytes(data, kInterfaceName, padded("SAF-TE1.00", 10));
    return data;
}

Reply SafteEnclosure::readBuffer(std::uint8_t buffer) const {
    constexpr std::uint8_t kConfiguration = 0, kStatus = 1, kSlotStatus = 4;
    constexpr std::uint8_t kInstalled = 1, kCelsius = 0x80, kNoId = 0xFF, kLocked = 0, kSilent = 0;

    Bytes data;
    switch (buffer) {
        case kConfiguration:
            return success({countOf(fans), countOf(powerSupplies), countOf(slots), kInstalled,
                            countOf(temperatures), kInstalled, kCelsius});
        case kStatus:
            append(data, fans);
            append(data, powerSupplies);
            // A disk that is set but not present still gives its ID here; its absence shows in the
            // slot status.
            for (const Disk* disk : slots) data.push_back(disk ? disk->id : kNoId);
            append(data, {kLocked, kSilent});
            append(data, temperatures);
            return success(data);
        case kSlotStatus:
            for (std::size_t slot = 0; slot < slots.size(); ++slot) {
                append(data, lights[slot]);
                data.push_back(slots[slot] && slots[slot]->present);
            }
            return success(data);
        default: return sense::invalidCommandField();
    }
}

Reply SafteEnclosure::writeBuffer(const Bytes& data) {
    constexpr Field kAction = u8(0), kSlot = u8(1), kOperations = u8(2);
    constexpr std::uint8_t kWriteSlotStatus = 0x10, kSlotOperation = 0x12, kIdentify = 0x04;
    const std::size_t action = get(data, kAction), slot = get(data, kSlot);

    // One action byte precedes three bytes per slot, so four slots need at least 13 bytes; further
    // bytes are ignored.
    if (action == kWriteSlotStatus && data.size() > kLightsPerSlot * slots.size()) {
        for (std::size_t i = 0; i < slots.size(); ++i) {
            lights[i] = slice(data, kAction.size + kLightsPerSlot * i, kLightsPerSlot);
        }
    } else if (action == kSlotOperation && slot < slots.size()) {
        // Erasing first lets an operation without the identify bit turn the light off.
        identifiedSlots.erase(slot);
        if (get(data, kOperations) & kIdentify) identifiedSlots.insert(slot);
    } else {
        return sense::invalidParameter();
    }
    return success();
}

}  // namespace sim
