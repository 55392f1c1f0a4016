// Linked into a host that knows nothing of the simulator, this gives it a controller to find.

#include "simulator/Simulator.h"

namespace {

[[gnu::constructor]] void describeMachine() {
    sim::Controller& controller = sim::addController();
    controller.addArray(sim::Level::Raid1, controller.addDisks(2), {.name = "Data"});
    controller.addSes(controller.addDisks(2));
    controller.logging = false;
}

}  // namespace
