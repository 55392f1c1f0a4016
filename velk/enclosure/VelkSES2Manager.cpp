#include "velk/enclosure/VelkSES2Manager.h"

#include <algorithm>
#include <optional>

#include "transport/enclosures/ZyrSES2Command.h"
#include "velk/channel/VelkSataOnSASChannel.h"
#include "velk/enclosure/EnclosureRound.h"
#include "velk/enclosure/EnclosureSearch.h"
#include "velk/enclosure/SESControlPage.h"
#include "velk/enclosure/VelkSES2EnclosureDevice.h"

namespace {

using SlotPositions = SES2EnclosureDevice::SlotPositions;

/// `isAlone`: whether it is the controller's only SES-2 enclosure.
SlotPositions positionsOf(const VelkHardDrive& drive, const VelkSES2EnclosureDevice& enclosure,
                          bool isAlone, EnclosureRound& round) {
    if (!enclosure.isSESDataValid()) return {};
    if (objectCast<VelkSataOnSASChannel>(drive.getChannel())) {
        // The drive is where the enclosure reports the address that the controller gave it, in
        // whichever enclosure its port is wired to.
        if (SESControlPage::fits(enclosure)) {
            if (const auto found = round.sataSlotsIn(enclosure, drive)) return *found;
        }
        // Otherwise each port is wired to one slot, but the enclosure does not say which ports
        // are its own: the port is taken for a slot only where there is no other enclosure. The
        // port that the tree shows is the drive's only until drives trade ports.
        if (!isAlone) return {};
        const std::optional<std::uint32_t> port = round.sataPortOf(drive);
        if (!port) return {};
        return {.device = *port, .arrayDevice = *port};
    }
    if (!SESControlPage::fits(enclosure)) return {};
    const EnclosureRound::SASSlots* slots = round.sasSlots(enclosure);
    return slots ? EnclosureRound::find(*slots, drive) : SlotPositions{};
}

/// Whether the page has a slot of this type at `wanted`.
bool requestIdentify(SESControlPage& page, SESElementType type, std::uint32_t wanted, bool on) {
    std::uint32_t position = 0;
    page.forEach(type, [&](std::size_t offset, SESElementStatus) {
        if (position++ == wanted) page.elementAt(offset).requestIdentify(type, on);
    });
    return wanted < position;
}

bool send(const VelkSES2EnclosureDevice& enclosure, const SESControlPage& page) {
    return page.isSendable() && enclosure.pageRequest().sendEnclosureControlPage(page.buffer());
}

/// Switches the identify light of the slots at those positions: whether the enclosure took it, or
/// nothing if it has no such slot.
std::optional<bool> switchSlot(const VelkSES2EnclosureDevice& enclosure, const SlotPositions& slots,
                               bool on) {
    using enum SESElementType;
    SESControlPage page(EnumSESPageCodes::EnclosureControl, enclosure);
    const bool inDeviceSlot = requestIdentify(page, DeviceSlot, slots.device, on);
    const bool inArraySlot = requestIdentify(page, ArrayDeviceSlot, slots.arrayDevice, on);
    if (!inDeviceSlot && !inArraySlot) return std::nullopt;
    return send(enclosure, page);
}

/// Sends a page in which `fill` has set every element of a type.
Ret controlAll(const VelkSES2EnclosureDevice* enclosure, SESElementType type, auto fill) {
    if (!enclosure || !enclosure->getAdapter() || !enclosure->isSESDataValid()) {
        return badParameter();
    }

    SESControlPage page(EnumSESPageCodes::EnclosureControl, *enclosure);
    page.forEach(type, [&](std::size_t offset, SESElementStatus) { fill(page.elementAt(offset)); });
    return send(*enclosure, page) ? Ret() : Ret(Ret::kGeneralFailure);
}

}  // namespace

Ret VelkSES2Manager::identify(VelkHardDrive* drive, bool on) {
    EnclosureRound round;
    return identify(drive, on, round);
}

Ret VelkSES2Manager::identify(VelkHardDrive* drive, bool on, EnclosureRound& round) {
    if (!drive) return badParameter();
    const auto keyOf = [](const VelkSES2EnclosureDevice& enclosure) {
        return enclosureKey(enclosure, enclosure.getPath());
    };

    // What an identify lit goes out where it is, wherever the drive has gone since; a new one
    // starts afresh.
    std::vector<LitSlot> turnedOff;
    const bool tookOff = turnOffLit(*drive, [&](const LitSlot& lit) {
        const auto* enclosure =
            enclosureByKey<VelkSES2EnclosureDevice>(drive->getAdapter(), lit.enclosure, keyOf);
        const bool isOff =
            enclosure &&
            switchSlot(*enclosure, {.device = lit.position, .arrayDevice = lit.arrayPosition},
                       false)
                .value_or(false);
        if (isOff) turnedOff.push_back(lit);
        return isOff;
    });
    const bool hasEnded = !on && tookOff;

    const auto enclosures = enclosuresOf<VelkSES2EnclosureDevice>(drive->getAdapter());
    for (const auto* enclosure : enclosures) {
        const SlotPositions slots = positionsOf(*drive, *enclosure, enclosures.size() == 1, round);
        if (!isSet(slots.device) && !isSet(slots.arrayDevice)) continue;

        const LitSlot slot{keyOf(*enclosure), slots.device, slots.arrayDevice};
        if (hasEnded && std::ranges::find(turnedOff, slot) != turnedOff.end()) break;
        const std::optional<bool> taken = switchSlot(*enclosure, slots, on);
        if (!taken) break;
        if (*taken && on) rememberLit(*drive, slot);
        return concludeIdentify(*drive, on, *taken || hasEnded, round);
    }
    return hasEnded ? concludeIdentify(*drive, on, true, round) : badParameter();
}

Ret VelkSES2Manager::identify(VelkSES2EnclosureDevice* enclosure, bool on) {
    return controlAll(enclosure, SESElementType::Enclosure, [&](SESControlElement element) {
        element.requestIdentify(SESElementType::Enclosure, on);
    });
}

Ret VelkSES2Manager::setAlarmState(VelkSES2EnclosureDevice* enclosure, EnumAlarmState state) {
    return controlAll(enclosure, SESElementType::AudibleAlarm,
                      [&](SESControlElement alarm) { alarm.requestAlarmState(state); });
}
