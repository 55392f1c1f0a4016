// A SAF-TE processor's replies, and the lights that are written on the strength of them.

#include "tests/fuzz/Forger.h"
#include "tests/fuzz/Rig.h"

using namespace sim;

const unsigned kVariants = std::size(kInterfaces);

void play(unsigned variant, Forger& forger) {
    Rig rig(kInterfaces[variant]);
    Controller& controller = rig.controller;
    const std::vector<Disk*> disks = controller.addDisks(3);
    controller.addArray(Level::Raid1, {disks[0], disks[1]});
    controller.addSafte({disks[0], disks[1], nullptr, disks[2]});
    forger.takeOver(controller, {Op::Inquiry, Op::ReadBuffer, Op::WriteBuffer});

    rig.build();
    rig.poll();
    rig.identifyAll();
    controller.pull(*disks[2]);
    rig.poll();
}
