/*
 * Turns drive states and identify requests into control pages for SES enclosures. Each operation
 * takes the status page from the round, builds control pages on it, changes the elements of the
 * device slots concerned and sends the result; an enclosure that fails a step before that is
 * passed over. Identify also remembers which slots it lit, by enclosure key and slot position, so
 * that they can be put out after the drive has moved.
 */
#include "velk/enclosure/VelkSESManager.h"

#include <algorithm>

#include "transport/enclosures/ZyrSESCommand.h"
#include "velk/enclosure/EnclosureRound.h"
#include "velk/enclosure/EnclosureSearch.h"
#include "velk/enclosure/SESControlPage.h"
#include "velk/enclosure/VelkSESEnclosureDevice.h"

namespace {

constexpr SESElementType kSlot = SESElementType::DeviceSlot;

/// Switches the light of the device slots that `picks(position, slot)` picks, counted from 0 in
/// page order. The positions switched, if the enclosure took the page; none if it had no such slot.
std::vector<std::uint32_t> identifyIn(const VelkSESEnclosureDevice& enclosure, bool on,
                                      EnclosureRound& round, auto picks) {
    if (!enclosure.isSESDataValid() || !SESControlPage::fits(enclosure)) return {};
    const std::optional<ByteView> status = round.statusPage(enclosure);
    if (!status) return {};
    SESControlPage page(EnumSESPageCodes::EnclosureControl, enclosure, *status);
    if (!page.isSendable()) return {};

    std::vector<std::uint32_t> switched;
    std::uint32_t position = 0;
    page.forEach(kSlot, [&](std::size_t offset, SESElementStatus slot) {
        if (picks(position, slot)) {
            page.elementAt(offset).requestIdentify(kSlot, on);
            switched.push_back(position);
        }
        // Slots that were not picked count too, so that a position names the same slot on a later
        // call: if only the third slot is picked, the result is {2}, and ending that identify
        // looks for 2 again.
        ++position;
    });
    // Without a picked slot no page is sent. A refused page gives an empty list as well, so the
    // caller does not remember a light that was not switched.
    if (switched.empty() || !enclosure.pageRequest().sendEnclosureControlPage(page.buffer())) {
        return {};
    }
    return switched;
}

// The fault goes on the control page, the rest on the array page. A predicted failure withholds OK
// but not the role: a hot spare with one requests hot spare and predicted failure, a rebuilding
// drive without one requests OK and rebuild.
void showState(const HardDrive& drive, SESControlElement control, SESControlElement array) {
    const EnumPhysicalDeviceState state = drive.getState();
    const bool hasFailed = state == EnumPhysicalDeviceState::Failed;
    if (hasFailed) control.requestFault();
    if (!hasFailed && !drive.getPfaError()) array.requestOK();
    if (state == EnumPhysicalDeviceState::Rebuilding) array.requestRebuild();
    if (state == EnumPhysicalDeviceState::HotSpare) array.requestHotSpare();
    if (drive.getPfaError()) array.requestPredictedFailure();
}

/// The drive in the slot now, if it is `wanted` or none is.
VelkHardDrive* driveIn(const VelkSESEnclosureDevice& enclosure, SESElementStatus slot,
                       VelkHardDrive* wanted, EnclosureRound& round) {
    if (!wanted) return round.driveAt(enclosure, slot.slotAddress());
    // The same ID can occur on another channel, so the channel must match as well.
    const bool holds = enclosure.getChannel() == wanted->getChannel() &&
                       round.busIDOf(*wanted) == slot.slotAddress();
    return holds ? wanted : nullptr;
}

/// Whether a slot in which no drive is found may still hold one that the controller did not place
/// now, a failed one too: its light is then left alone rather than darkened.
bool mayHoldUnplacedDrive(const VelkSESEnclosureDevice& enclosure, SESElementStatus slot,
                          EnclosureRound& round) {
    // A slot that reports nothing installed is settled by the first test, without asking the
    // round.
    return slot.code() != SESStatusCode::NotInstalled && !round.placesEveryDriveOf(enclosure);
}

void refresh(const VelkSESEnclosureDevice& enclosure, VelkHardDrive* wanted,
             EnclosureRound& round) {
    if (!SESControlPage::fits(enclosure)) return;
    const std::optional<ByteView> status = round.statusPage(enclosure);
    if (!status) return;
    SESControlPage control(EnumSESPageCodes::EnclosureControl, enclosure, *status);
    SESControlPage array(EnumSESPageCodes::ArrayControl, enclosure, *status);
    if (!control.isSendable() || !array.isSendable()) return;

    control.forEach(kSlot, [&](std::size_t offset, SESElementStatus slot) {
        VelkHardDrive* drive = driveIn(enclosure, slot, wanted, round);
        // Neither element is selected on this return, so the slot keeps its lights. When one drive
        // is wanted, this is the way out for the slots of the others.
        if (!drive && (wanted || mayHoldUnplacedDrive(enclosure, slot, round))) return;
        if (!drive) {
            // An element that is selected with nothing requested has its lights put out.
            control.elementAt(offset).select();
            array.elementAt(offset).select();
        } else if (VelkSESManager::okToSetSafteLights(drive, round)) {
            showState(*drive, control.elementAt(offset), array.elementAt(offset));
        }
    });

    ZyrSESCommand request = enclosure.pageRequest();
    request.sendArrayControlPage(array.buffer());
    request.sendEnclosureControlPage(control.buffer());
}

}  // namespace

Ret VelkSESManager::identify(VelkHardDrive* drive, bool on) {
    EnclosureRound round;
    return identify(drive, on, round);
}

Ret VelkSESManager::identify(VelkHardDrive* drive, bool on, EnclosureRound& round) {
    if (!drive || !drive->getAdapter()) return badParameter();
    // A drive that has moved to a channel without such an enclosure can still end the identify
    // that lit its old slot.
    const auto enclosures = enclosuresOn<VelkSESEnclosureDevice>(drive->getChannel());
    if (on && enclosures.empty()) return badParameter();

    // What an identify lit goes out where it is, wherever the drive has gone since; a new one
    // starts afresh.
    std::vector<LitSlot> turnedOff;
    bool taken = turnOffLit(*drive, [&](const LitSlot& lit) {
        // Looked up by key across the controller, since the drive's channel may no longer be that
        // of the lit slot. If the enclosure is gone or refuses the page, the slot does not count
        // as turned off.
        const auto* enclosure = enclosureByKey<VelkSESEnclosureDevice>(
            drive->getAdapter(), lit.enclosure,
            [](const VelkSESEnclosureDevice& each) { return getKey(&each); });
        const bool isOff =
            enclosure && !identifyIn(*enclosure, false, round, [&](std::uint32_t position, auto) {
                              return position == lit.position;
                          }).empty();
        if (isOff) turnedOff.push_back(lit);
        return isOff;
    });
    // Putting out an old light is no success for a request to light one.
    if (on) taken = false;
    if (enclosures.empty())
        return taken ? concludeIdentify(*drive, on, taken, round) : badParameter();

    const std::optional<std::uint32_t> busID = round.busIDOf(*drive);
    for (const auto* enclosure : enclosures) {
        if (!busID) break;
        const std::string key = getKey(enclosure);
        const auto isTurnedOff = [&](std::uint32_t position) {
            return std::ranges::find(turnedOff, LitSlot{key, position}) != turnedOff.end();
        };
        const std::vector<std::uint32_t> switched =
            identifyIn(*enclosure, on, round, [&](std::uint32_t position, SESElementStatus slot) {
                // An off request skips the slots put out above: if position 2 was the only match,
                // no page is sent here and the earlier success stands. An on request takes each
                // match, even one just put out.
                return slot.slotAddress() == *busID && (on || !isTurnedOff(position));
            });
        taken |= !switched.empty();
        for (const std::uint32_t position : switched) {
            if (on) rememberLit(*drive, {key, position});
        }
    }
    return concludeIdentify(*drive, on, taken, round);
}

Ret VelkSESManager::updateSafteLights(VelkAdapter* adapter, VelkHardDrive* drive) {
    EnclosureRound round;
    return updateSafteLights(adapter, drive, round);
}

Ret VelkSESManager::updateSafteLights(VelkAdapter* adapter, VelkHardDrive* drive,
                                      EnclosureRound& round) {
    // Comes before the slots are written, so that the refresh below goes by the identifies still
    // running.
    if (!drive) expireIdentifies(adapter, round);
    for (const auto* enclosure : enclosuresOf<VelkSESEnclosureDevice>(adapter)) {
        if (enclosure->isSESDataValid()) refresh(*enclosure, drive, round);
    }
    return Ret();
}
