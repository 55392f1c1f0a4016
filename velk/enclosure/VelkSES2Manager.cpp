#include "velk/enclosure/VelkSES2Manager.h"

#include "transport/enclosures/ZyrSES2Command.h"
#include "velk/channel/VelkSataOnSASChannel.h"
#include "velk/enclosure/EnclosureRound.h"
#include "velk/enclosure/EnclosureSearch.h"
#include "velk/enclosure/SESControlPage.h"
#include "velk/enclosure/VelkSES2EnclosureDevice.h"

namespace {

using SlotPositions = SES2EnclosureDevice::SlotPositions;

SlotPositions positionsOf(const VelkHardDrive& drive, const VelkSES2EnclosureDevice& enclosure,
                          EnclosureRound& round) {
    if (!enclosure.isSESDataValid()) return {};
    if (objectCast<VelkSataOnSASChannel>(drive.getChannel())) {
        // These drives have no SAS address to be found by; each port is wired to one slot. The
        // port that the tree shows is the drive's only until drives trade ports.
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
    using enum SESElementType;
    if (!drive) return badParameter();

    for (const auto* enclosure : enclosuresOf<VelkSES2EnclosureDevice>(drive->getAdapter())) {
        const SlotPositions slots = positionsOf(*drive, *enclosure, round);
        if (!isSet(slots.device) && !isSet(slots.arrayDevice)) continue;

        SESControlPage page(EnumSESPageCodes::EnclosureControl, *enclosure);
        const bool inDeviceSlot = requestIdentify(page, DeviceSlot, slots.device, on);
        const bool inArraySlot = requestIdentify(page, ArrayDeviceSlot, slots.arrayDevice, on);
        if (!inDeviceSlot && !inArraySlot) break;
        return concludeIdentify(*drive, on, send(*enclosure, page), round);
    }
    return badParameter();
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
