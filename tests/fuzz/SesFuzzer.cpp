// An SES enclosure's pages, and the control pages and downloads that are built on them.

#include "RaidModel/Interface/enclosure/ses/SES2EnclosureDevice.h"
#include "tests/fuzz/Forger.h"
#include "tests/fuzz/Rig.h"
#include "tests/fuzz/Target.h"
#include "tests/support/FlashImages.h"

using namespace sim;

namespace {

void control(Rig& rig, const Addr& enclosure) {
    constexpr std::uint8_t kSelect = 0x80;
    static const std::string firmware = scratchFile("firmware", patternBytes(600));

    rig.lib.setAlarmState(enclosure, EnumAlarmState::Muted);
    Addr element = enclosure;
    for (const std::uint32_t item : {MAX_LONG, 0, 5}) {
        element.setItemID(item);
        rig.lib.setSesControlBytes(element, kSelect, 0, 0, 0);
    }
    rig.lib.upgradeControllerFirmware(enclosure, firmware.c_str(), false);
}

}  // namespace

// On SAS and on parallel SCSI, with either kind of slot, with and without bay numbers.
const unsigned kVariants = 8;

void play(unsigned variant, Forger& forger) {
    Rig rig(variant & 1 ? Interface::Scsi : Interface::Sas);
    Controller& controller = rig.controller;
    const std::vector<Disk*> disks = {&controller.addDisk(), &controller.addDisk({.sata = true})};
    controller.addArray(Level::Raid1, disks);
    SesEnclosure& shelf = controller.addSes({disks[0], nullptr, disks[1]}, {.product = "618KQT"});
    if (variant & 2) shelf.groups.front().type = SesEnclosure::kDeviceSlot;
    shelf.reportsBays = variant & 4;
    forger.takeOver(controller, {Op::ReceiveDiagnostic, Op::SendDiagnostic});

    rig.build();
    rig.poll();
    rig.identifyAll();
    for (const Addr& enclosure : rig.all<SES2EnclosureDevice>()) control(rig, enclosure);
    controller.pull(*disks[1]);
    rig.poll();
}
