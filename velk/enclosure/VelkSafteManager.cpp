#include "velk/enclosure/VelkSafteManager.h"

#include "foundation/Buffer.h"
#include "transport/enclosures/ZyrSafteCommand.h"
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

/// Writes the slot page of each enclosure, with `lightsFor(drive)` in the slots that hold a drive.
Ret writeSlots(const VelkAdapter* adapter, auto lightsFor) {
    DriveFinder drives;
    for (const VelkEnclosure* enclosure : enclosuresOf<VelkEnclosure>(adapter)) {
        if (!enclosure->isSafteDataValid()) continue;

        const std::uint16_t slots = enclosure->getSafteConfig()->getDeviceSlotCount();
        Buffer page(kEntries + slots * kEntrySize);
        if (page.empty()) return Ret(Ret::kResourceFailure);

        page.mutableView().setU8(kAction, kWriteSlotStatus);
        for (std::uint16_t slot = 0; slot < slots; ++slot) {
            const auto deviceID = enclosure->getSafteStatus()->getDeviceIDFromSlotNumber(slot);
            if (VelkHardDrive* drive = drives.find(*enclosure, deviceID)) {
                page.mutableView().setLe16(kEntries + slot * kEntrySize, lightsFor(drive));
            }
        }

        ZyrSafteCommand request = enclosure->writingRequest(page.Size());
        if (request.getZyronaData().empty()) return Ret(Ret::kResourceFailure);
        request.writeSlotStatus(page.view());
    }
    return Ret();
}

}  // namespace

Ret VelkSafteManager::identify(VelkHardDrive* drive, bool on) {
    if (!drive || !drive->getAdapter()) return badParameter();
    const auto enclosures = enclosuresOn<VelkEnclosure>(drive->getChannel());
    if (enclosures.empty()) return badParameter();

    if (on) clearSafteLights(&drive->controller(), drive);
    bool taken = false;
    for (const VelkEnclosure* enclosure : enclosures) {
        taken |= succeeded(enclosure->readingRequest().identify(on, drive->getDeviceID()));
    }
    return concludeIdentify(*drive, on, taken);
}

Ret VelkSafteManager::updateSafteLights(VelkAdapter* adapter, VelkHardDrive* drive) {
    return writeSlots(adapter, [&](VelkHardDrive* found) {
        // Asked of every drive, so that any refresh ends the identifies whose time is up.
        const bool mayShow = okToSetSafteLights(found);
        return mayShow && (!drive || found == drive) ? lightsOf(*found) : kDark;
    });
}

Ret VelkSafteManager::clearSafteLights(VelkAdapter* adapter, VelkHardDrive* drive) {
    return writeSlots(adapter, [&](const VelkHardDrive* found) {
        return !drive || found == drive ? kNoError : kDark;
    });
}
