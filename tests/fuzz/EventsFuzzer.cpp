// A controller's replies during event polls: the events, and all that the reactions to them and the
// housekeeping ask.

#include "tests/fuzz/Forger.h"
#include "tests/fuzz/Rig.h"

using namespace sim;

namespace {

constexpr std::uint8_t kCategories[] = {Event::kUpdate, Event::kSpare, Event::kDevice,
                                        Event::kArray};
constexpr unsigned kEventsPerPoll = 16, kCodeGroups = 10;

}  // namespace

// Between them, the variants raise every code in every category.
const unsigned kVariants = kCodeGroups * std::size(kCategories);

void play(unsigned variant, Forger& forger) {
    const unsigned group = variant % kCodeGroups, category = variant / kCodeGroups;
    Rig rig(kInterfaces[(group + category) % std::size(kInterfaces)]);
    Controller& controller = rig.controller;
    const std::vector<Disk*> disks = controller.addDisks(3);
    sim::Array& mirror = controller.addArray(Level::Raid1, {disks[0], disks[1]});
    controller.makeSpare(*disks[2], variant % 3 ? nullptr : &mirror);
    variant % 2 ? controller.pull(*disks[1]) : controller.failDisk(*disks[1]);
    rig.build();

    // Each code comes in fixed form, as the reactions are chosen by; one comes again with
    // descriptors, which must choose none.
    const Path paths[] = {mirror.path(), mirror.path() / 1, disks[2]->path()};
    const auto raise = [&](unsigned i, bool descriptorFormat) {
        controller.queueEvent({.path = paths[i % std::size(paths)],
                               .category = kCategories[category],
                               .code = static_cast<std::uint8_t>(group * kEventsPerPoll + i),
                               .descriptorFormat = descriptorFormat});
    };
    for (unsigned i = 0; i < kEventsPerPoll; ++i) raise(i, false);
    raise(variant % kEventsPerPoll, true);
    forger.takeOver(controller);
    rig.poll();
    rig.poll();
}
