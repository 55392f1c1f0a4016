#include "velk/enclosure/VelkSafteManager.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string>

#include "foundation/Buffer.h"
#include "transport/enclosures/ZyrSafteCommand.h"
#include "velk/enclosure/EnclosureRound.h"
#include "velk/enclosure/EnclosureSearch.h"
#include "velk/enclosure/VelkEnclosure.h"

namespace {

// The write device slot status page: its action code, then an entry for each slot.
constexpr std::uint8_t kWriteSlotStatus = 0x10;
constexpr std::size_t kAction = 0, kEntries = 1, kEntrySize = 3;

/// The first two bytes of an entry, the first in the low bits.
using Lights = std::uint16_t;
constexpr Lights kDark = 0, kNoError = 0x01, kFaulty = 0x02, kRebuilding = 0x04,
                 kPredictedFault = 0x40, kUnconfigured = 0x80, kHotSpare = 0x0100;

Lights lightsOf(const HardDrive& drive) {
    const Lights health = drive.getPfaError() ? kPredictedFault : kNoError;
    switch (drive.getState()) {
        case EnumPhysicalDeviceState::Failed: return (health & kPredictedFault) | kFaulty;
        case EnumPhysicalDeviceState::Rebuilding: return health | kRebuilding;
        case EnumPhysicalDeviceState::Ready: return health | kUnconfigured;
        case EnumPhysicalDeviceState::HotSpare: return health | kHotSpare;
        default: return health;
    }
}

/// The lights that the slot shows now, as the enclosure tells them, or those in `refreshed` where
/// it is not empty; none where it holds no device now. Nothing if the enclosure does not tell.
std::optional<Lights> lightsNow(const VelkEnclosure& enclosure, std::uint16_t slot,
                                ByteView refreshed, EnclosureRound& round) {
    // A slot's record: the status bytes last written, their third byte, then its state.
    constexpr std::size_t kRecordSize = 4, kState = 3;
    constexpr std::uint8_t kInserted = 0x01;
    const ZyrSafteCommand* states = round.safteSlots(enclosure);
    const ByteView record = states ? states->slotRecord(slot) : ByteView();
    if (record.size() < kRecordSize) return std::nullopt;
    if ((record.u8(kState) & kInserted) == 0) return kDark;
    return refreshed.size() >= sizeof(Lights) ? refreshed.le16(0) : record.le16(0);
}

/// The page that the last refresh of all slots wrote to each enclosure, by the enclosure's key.
/// An identify darkens the other slots while it lasts, so a slot whose drive cannot be placed shows
/// this page's lights again, not what the identify left there.
std::map<std::string, Buffer> refreshedPages;

/// Writes the slot page of each enclosure, with `lightsAt(deviceID)` in the slot that holds the
/// device of that ID on the bus now. Where that answers nothing, the slot keeps the lights that
/// the last refresh of all gave it, or else that it shows; an enclosure that does not tell them
/// gets no page. `isRefreshOfAll`: whether the page is one that later pages go back to.
Ret writeSlots(const VelkAdapter* adapter, EnclosureRound& round, bool isRefreshOfAll,
               auto lightsAt) {
    for (const VelkEnclosure* enclosure : enclosuresOf<VelkEnclosure>(adapter)) {
        if (!enclosure->isSafteDataValid()) continue;
        const ZyrSafteCommand* records = round.safteRecords(*enclosure);
        if (!records) continue;

        const std::uint16_t slots = records->getSafteConfig()->getDeviceSlotCount();
        Buffer page(kEntries + slots * kEntrySize);
        if (page.empty()) return Ret(Ret::kResourceFailure);

        const std::string key = VelkSafteManager::getKey(enclosure);
        const auto refreshed = refreshedPages.find(key);
        const ByteView before =
            refreshed != refreshedPages.end() && refreshed->second.Size() == page.Size()
                ? refreshed->second.view()
                : ByteView();

        page.mutableView().setU8(kAction, kWriteSlotStatus);
        bool isWhole = true;
        for (std::uint16_t slot = 0; slot < slots && isWhole; ++slot) {
            const auto deviceID = records->getSafteStatus()->getDeviceIDFromSlotNumber(slot);
            const std::size_t entry = kEntries + slot * kEntrySize;
            std::optional<Lights> lights =
                lightsAt(*enclosure, static_cast<std::uint32_t>(deviceID));
            if (!lights) {
                lights = lightsNow(*enclosure, slot, before.sub(entry, sizeof(Lights)), round);
            }
            isWhole = lights.has_value();
            page.mutableView().setLe16(entry, lights.value_or(kDark));
        }
        if (!isWhole) continue;

        ZyrSafteCommand request = enclosure->writingRequest(page.Size());
        if (request.getZyronaData().empty()) return Ret(Ret::kResourceFailure);
        if (succeeded(request.writeSlotStatus(page.view())) && isRefreshOfAll) {
            refreshedPages.insert_or_assign(key, std::move(page));
        }
    }
    return Ret();
}

/// Whether a slot that reports the device of that ID may hold a drive that the controller did not
/// place now. An ID that no device has, as an empty slot reports, holds none.
bool holdsUnplacedDrive(const VelkEnclosure& enclosure, std::uint32_t deviceID,
                        EnclosureRound& round) {
    constexpr std::uint32_t kNoDevice = 0xFF;
    return isSet(deviceID) && deviceID != kNoDevice && !round.placesEveryDriveOf(enclosure);
}

/// Whether one of the enclosures reports a slot for the device of that ID on the bus now.
bool isInASlot(const std::vector<VelkEnclosure*>& enclosures, std::uint32_t busID,
               EnclosureRound& round) {
    return std::ranges::any_of(enclosures, [&](const VelkEnclosure* enclosure) {
        const ZyrSafteCommand* records = round.safteRecords(*enclosure);
        return records && isSet(static_cast<std::uint32_t>(
                              records->getSafteStatus()->getSlotNumberFromDeviceID(busID)));
    });
}

}  // namespace

Ret VelkSafteManager::identify(VelkHardDrive* drive, bool on) {
    EnclosureRound round;
    return identify(drive, on, round);
}

Ret VelkSafteManager::identify(VelkHardDrive* drive, bool on, EnclosureRound& round) {
    if (!drive || !drive->getAdapter()) return badParameter();
    // A drive that has moved to a channel without such an enclosure can still end the identify
    // that lit its old slot.
    const auto enclosures = enclosuresOn<VelkEnclosure>(drive->getChannel());
    if (on && enclosures.empty()) return badParameter();

    // What an identify lit goes out where it is, wherever the drive has gone since; a new one
    // starts afresh.
    std::vector<LitSlot> turnedOff;
    bool taken = turnOffLit(*drive, [&](const LitSlot& lit) {
        const auto* enclosure =
            enclosureByKey<VelkEnclosure>(drive->getAdapter(), lit.enclosure,
                                          [](const VelkEnclosure& each) { return getKey(&each); });
        ZyrSafteCommand* records = enclosure ? round.safteRecords(*enclosure) : nullptr;
        const bool isOff = records && succeeded(records->identifySlot(false, lit.position));
        if (isOff) turnedOff.push_back(lit);
        return isOff;
    });
    if (on) taken = false;
    if (enclosures.empty())
        return taken ? concludeIdentify(*drive, on, taken, round) : badParameter();

    // Clearing the lights darkens the other slots, which a drive in none must not do.
    const std::optional<std::uint32_t> busID = round.busIDOf(*drive);
    if (!busID || !isInASlot(enclosures, *busID, round)) {
        return concludeIdentify(*drive, on, taken, round);
    }
    if (on) clearSafteLights(&drive->controller(), drive, round);
    for (const VelkEnclosure* enclosure : enclosures) {
        ZyrSafteCommand* records = round.safteRecords(*enclosure);
        if (!records) continue;
        const LitSlot slot{getKey(enclosure),
                           static_cast<std::uint32_t>(
                               records->getSafteStatus()->getSlotNumberFromDeviceID(*busID))};
        if (!on && std::ranges::find(turnedOff, slot) != turnedOff.end()) continue;
        if (failed(records->identify(on, *busID))) continue;
        taken = true;
        if (on) rememberLit(*drive, slot);
    }
    return concludeIdentify(*drive, on, taken, round);
}

Ret VelkSafteManager::updateSafteLights(VelkAdapter* adapter, VelkHardDrive* drive) {
    EnclosureRound round;
    return updateSafteLights(adapter, drive, round);
}

Ret VelkSafteManager::updateSafteLights(VelkAdapter* adapter, VelkHardDrive* drive,
                                        EnclosureRound& round) {
    if (!drive) expireIdentifies(adapter, round);
    return writeSlots(
        adapter, round, !drive,
        [&](const VelkEnclosure& enclosure, std::uint32_t deviceID) -> std::optional<Lights> {
            VelkHardDrive* found = round.driveAt(enclosure, deviceID);
            // A slot that holds a device in which no drive is found may hold the one
            // that the controller did not place now, a failed one too: a refresh of
            // all leaves it as it is rather than darken a fault.
            if (!found && !drive && holdsUnplacedDrive(enclosure, deviceID, round)) {
                return std::nullopt;
            }
            if (!found) return kDark;
            // Asked of every drive, so that any refresh ends the identifies whose
            // time is up.
            const bool mayShow = okToSetSafteLights(found, round);
            return mayShow && (!drive || found == drive) ? lightsOf(*found) : kDark;
        });
}

Ret VelkSafteManager::clearSafteLights(VelkAdapter* adapter, VelkHardDrive* drive) {
    EnclosureRound round;
    return clearSafteLights(adapter, drive, round);
}

Ret VelkSafteManager::clearSafteLights(VelkAdapter* adapter, VelkHardDrive* drive,
                                       EnclosureRound& round) {
    return writeSlots(
        adapter, round, false,
        [&](const VelkEnclosure& enclosure, std::uint32_t deviceID) -> std::optional<Lights> {
            const bool holds = drive ? round.busIDOf(*drive) == deviceID &&
                                           enclosure.getChannel() == drive->getChannel()
                                     : round.driveAt(enclosure, deviceID) != nullptr;
            return holds ? kNoError : kDark;
        });
}
