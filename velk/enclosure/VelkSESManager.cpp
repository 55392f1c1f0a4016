#include "velk/enclosure/VelkSESManager.h"

#include "transport/enclosures/ZyrSESCommand.h"
#include "velk/enclosure/EnclosureSearch.h"
#include "velk/enclosure/SESControlPage.h"
#include "velk/enclosure/VelkSESEnclosureDevice.h"

namespace {

constexpr SESElementType kSlot = SESElementType::DeviceSlot;

/// Whether the enclosure has a slot for the device, and switched its light.
bool identifyIn(const VelkSESEnclosureDevice& enclosure, std::uint32_t deviceID, bool on) {
    if (!enclosure.isSESDataValid()) return false;
    SESControlPage page(EnumSESPageCodes::EnclosureControl, enclosure);
    if (!page.isSendable()) return false;

    bool hasSlot = false;
    page.forEach(kSlot, [&](std::size_t offset, SESElementStatus slot) {
        if (slot.slotAddress() != deviceID) return;
        page.elementAt(offset).requestIdentify(kSlot, on);
        hasSlot = true;
    });
    return hasSlot && enclosure.pageRequest().sendEnclosureControlPage(page.buffer());
}

void showState(const HardDrive& drive, SESControlElement control, SESControlElement array) {
    const EnumPhysicalDeviceState state = drive.getState();
    const bool hasFailed = state == EnumPhysicalDeviceState::Failed;
    if (hasFailed) control.requestFault();
    if (!hasFailed && !drive.getPfaError()) array.requestOK();
    if (state == EnumPhysicalDeviceState::Rebuilding) array.requestRebuild();
    if (state == EnumPhysicalDeviceState::HotSpare) array.requestHotSpare();
    if (drive.getPfaError()) array.requestPredictedFailure();
}

void refresh(const VelkSESEnclosureDevice& enclosure, const VelkHardDrive* wanted,
             DriveFinder& drives) {
    SESControlPage control(EnumSESPageCodes::EnclosureControl, enclosure);
    SESControlPage array(EnumSESPageCodes::ArrayControl, enclosure);
    if (!control.isSendable() || !array.isSendable()) return;

    control.forEach(kSlot, [&](std::size_t offset, SESElementStatus slot) {
        VelkHardDrive* drive = drives.find(enclosure, slot.slotAddress());
        if (wanted && drive != wanted) return;
        if (!drive) {
            control.elementAt(offset).select();
            array.elementAt(offset).select();
        } else if (VelkSESManager::okToSetSafteLights(drive)) {
            showState(*drive, control.elementAt(offset), array.elementAt(offset));
        }
    });

    ZyrSESCommand request = enclosure.pageRequest();
    request.sendArrayControlPage(array.buffer());
    request.sendEnclosureControlPage(control.buffer());
}

}  // namespace

Ret VelkSESManager::identify(VelkHardDrive* drive, bool on) {
    if (!drive || !drive->getAdapter()) return badParameter();
    const auto enclosures = enclosuresOn<VelkSESEnclosureDevice>(drive->getChannel());
    if (enclosures.empty()) return badParameter();

    bool taken = false;
    for (const auto* enclosure : enclosures) {
        taken |= identifyIn(*enclosure, drive->getDeviceID(), on);
    }
    return concludeIdentify(*drive, on, taken);
}

Ret VelkSESManager::updateSafteLights(VelkAdapter* adapter, VelkHardDrive* drive) {
    DriveFinder drives;
    for (const auto* enclosure : enclosuresOf<VelkSESEnclosureDevice>(adapter)) {
        if (enclosure->isSESDataValid()) refresh(*enclosure, drive, drives);
    }
    return Ret();
}
