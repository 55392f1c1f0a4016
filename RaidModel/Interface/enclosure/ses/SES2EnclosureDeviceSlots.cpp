// Numbering the slots, and finding the drives in them.

#include <algorithm>
#include <string>
#include <string_view>
#include <unordered_map>

#include "RaidModel/Interface/controller/Adapter.h"
#include "RaidModel/Interface/device/HardDrive.h"
#include "RaidModel/Interface/enclosure/elements/SESArrayDeviceSAS.h"
#include "RaidModel/Interface/enclosure/elements/SESDeviceSAS.h"
#include "RaidModel/Interface/enclosure/ses/SES2EnclosureDevice.h"
#include "RaidModel/Interface/sas/SASPhy.h"

namespace {

constexpr std::size_t kAddressDigits = 16;
constexpr std::size_t kSearchedCharacters = 24;
constexpr std::string_view kSlotWords[] = {"slot ", "bay ", "disk #"};

/// Tells which slot holds a drive, in a time that does not grow with the number of slots.
class SlotFinder {
public:
    /// Slots are numbered from 0 as they are added.
    void add(const std::vector<SASPhy*>& phys) {
        for (const SASPhy* phy : phys) positions_[addressOf(phy)] = count_;
        ++count_;
    }

    /// The last slot that reports one of the drive's addresses, or MAX_LONG.
    std::uint32_t find(const PhysicalDevice& drive) const {
        std::optional<std::uint32_t> last;
        for (std::uint32_t i = 0; i < drive.getNumSASPhys(); ++i) {
            const auto slot = positions_.find(addressOf(drive.getSASPhy(i)));
            if (slot != positions_.end()) last = std::max(last.value_or(0), slot->second);
        }
        return last.value_or(MAX_LONG);
    }

private:
    static std::string_view addressOf(const SASPhy* phy) {
        return std::string_view(phy->getSASAddress()).substr(0, kAddressDigits);
    }

    std::unordered_map<std::string_view, std::uint32_t> positions_;
    std::uint32_t count_ = 0;
};

template <typename Slot>
std::uint32_t positionOf(const PhysicalDevice* drive, const RaidObject& enclosure) {
    if (!drive) return MAX_LONG;
    SlotFinder finder;
    for (const Slot* slot : enclosure.descendants<Slot>()) finder.add(slot->phys());
    return finder.find(*drive);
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
        finder.add(slot->phys());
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

std::uint32_t SES2EnclosureDevice::getDeviceIndexForDrive(const PhysicalDevice* drive) const {
    return sesDataValid_ ? positionOf<SESDeviceSAS>(drive, *this) : MAX_LONG;
}

std::uint32_t SES2EnclosureDevice::getArrayDeviceIndexForDrive(const PhysicalDevice* drive) const {
    return sesDataValid_ ? positionOf<SESArrayDeviceSAS>(drive, *this) : MAX_LONG;
}
