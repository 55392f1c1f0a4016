#include "RaidLib/JavaInterface/Lifecycle.h"

#include "foundation/log/DebugStates.h"

void my_init() { startDebugging(); }

void my_fini() { stopDebugging(); }

namespace {

// The bridge is linked last, so this runs after the static initialisers of every other layer.
[[gnu::constructor]] void onLoad() { my_init(); }

[[gnu::destructor]] void onUnload() { my_fini(); }

}  // namespace
