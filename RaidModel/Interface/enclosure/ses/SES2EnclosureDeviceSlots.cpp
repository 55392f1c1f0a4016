// Numbering the slots, and finding the drives in them.

#include <algorithm>
#include <string>
#include <string_view>

#include "RaidModel/Interface/controller/Adapter.h"
#include "RaidModel/Interface/device/HardDrive.h"
#include "RaidModel/Interface/enclosure/elements/SESArrayDeviceSAS.h"
#include "RaidModel/Interface/enclosure/elements/SESDeviceSAS.h"
#include "RaidModel/Interface/enclosure/ses/SES2EnclosureDevice.h"

namespace {

constexpr std::size_t kSearchedCharacters = 24;
constexpr std::string_view kSlotWords[] = {"slot ", "bay ", "disk #"};

/// Finds drives by their position among all `slots`, of which only the SAS ones can hold any.
template <typename SASSlot>
SlotFinder finderFor(const auto& slots) {
    SlotFinder finder;
    for (std::uint32_t position = 0; position < slots.size(); ++position) {
        if (const auto* slot = objectCast<SASSlot>(slots[position])) {
            finder.add(slot->phys(), position);
        }
    }
    return finder;
}

/// Turns a position among all `slots` into that among the SAS ones.
std::uint32_t amongSASSlots(std::uint32_t position, const auto& slots, const auto& sasSlots) {
    if (!isSet(position)) return MAX_LONG;
    return std::find(sasSlots.begin(), sasSlots.end(), slots[position]) - sasSlots.begin();
}

bool namesSlot(const SESElement* element) {
    std::string text = element->getDescriptor().substr(0, kSearchedCharacters);
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c += 'a' - 'A';  // whatever the host's locale
    }
    return std::ranges::any_of(kSlotWords, [&](auto word) { return text.find(word) != text.npos; });
}

/// All digits of the text as one number, so "Slot 1 Bay 2" gives 12. A long one wraps round.
std::uint32_t numberIn(std::string_view text) {
    std::uint32_t number = 0;
    for (const char c : text) {
        if (c >= '0' && c <= '9') number = number * 10 + (c - '0');
    }
    return number;
}

bool someAndAll(const auto& slots, auto qualifies) {
    return !slots.empty() && std::ranges::all_of(slots, qualifies);
}

}  // namespace

void SES2EnclosureDevice::determineSlotIDMethod() {
    if (slotIDMethod_ != SlotIDMethod::Undetermined) return;

    // It is enough that one of the two kinds of slot qualifies; the other follows suit.
    const auto hasBayNumber = [](const auto* slot) { return slot->isEIP(); };
    if (someAndAll(sasArrayDevices_, hasBayNumber) || someAndAll(sasDevices_, hasBayNumber)) {
        slotIDMethod_ = SlotIDMethod::BayNumber;
    } else if (someAndAll(arrayDevices_, namesSlot) || someAndAll(devices_, namesSlot)) {
        slotIDMethod_ = SlotIDMethod::Descriptor;
    } else {
        slotIDMethod_ = SlotIDMethod::Ordinal;
    }
}

void SES2EnclosureDevice::setHardDriveLocationMap(std::uint32_t id) {
    determineSlotIDMethod();
    if (!getAdapter()) return;

    SlotFinder finder;
    std::vector<std::uint32_t> numbers;
    const auto addSlot = [&](const auto* slot) {
        if (!slot) return;
        finder.add(slot->phys(), numbers.size());
        switch (slotIDMethod_) {
            case SlotIDMethod::BayNumber: return numbers.push_back(slot->getBayNumber());
            case SlotIDMethod::Descriptor:
                return numbers.push_back(numberIn(slot->getDescriptor()));
            default: return numbers.push_back(numbers.size());
        }
    };
    for (const SESElement* element : elements_) {
        addSlot(objectCast<SESDeviceSAS>(element));
        addSlot(objectCast<SESArrayDeviceSAS>(element));
    }

    for (HardDrive* drive : getAdapter()->descendants<HardDrive>()) {
        const std::uint32_t position = finder.find(*drive);
        if (!isSet(position)) continue;
        drive->setSlotID(numbers[position]);
        drive->setEnclosureID(id);
    }
}

void SES2EnclosureDevice::indexSlots() {
    deviceFinder_ = finderFor<SESDeviceSAS>(devices_);
    arrayDeviceFinder_ = finderFor<SESArrayDeviceSAS>(arrayDevices_);
}

SES2EnclosureDevice::SlotPositions SES2EnclosureDevice::findSlots(
    const PhysicalDevice& drive) const {
    return {.device = deviceFinder_.find(drive), .arrayDevice = arrayDeviceFinder_.find(drive)};
}

std::uint32_t SES2EnclosureDevice::getDeviceIndexForDrive(const PhysicalDevice* drive) const {
    return drive ? amongSASSlots(findSlots(*drive).device, devices_, sasDevices_) : MAX_LONG;
}

std::uint32_t SES2EnclosureDevice::getArrayDeviceIndexForDrive(const PhysicalDevice* drive) const {
    return drive ? amongSASSlots(findSlots(*drive).arrayDevice, arrayDevices_, sasArrayDevices_)
                 : MAX_LONG;
}
