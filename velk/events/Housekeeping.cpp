// A controller's periodic upkeep. The library has no thread, so it rides on the host's event polls.

#include <ctime>
#include <map>

#include "RaidModel/Interface/task/Progress.h"
#include "velk/controller/VelkAdapter.h"
#include "velk/enclosure/EnclosureRound.h"
#include "velk/enclosure/VelkSES2Manager.h"
#include "velk/enclosure/VelkSESManager.h"
#include "velk/enclosure/VelkSafteManager.h"

namespace {

constexpr std::uint32_t kSecondsBetweenPasses = 15;

/// When each adapter ID's last pass began. It outlives the tree.
std::map<std::uint32_t, std::uint32_t> lastRecoveryTime;

/// Whether a pass is due, which then counts as begun. The difference is unsigned so that a clock
/// set back does not hold the passes up.
bool claimPass(std::uint32_t adapterID) {
    const auto now = static_cast<std::uint32_t>(std::time(nullptr));
    std::uint32_t& last = lastRecoveryTime[adapterID];
    if (now - last < kSecondsBetweenPasses) return false;
    last = now;
    return true;
}

// The lights go by what the enclosures say now, not by the tree's pages: drives may have traded
// slots or places since the build. One round serves both steps, so that each enclosure and each
// drive is asked once in a pass, and a controller without such enclosures is asked nothing.
void refreshStatusLights(VelkAdapter* adapter, EnclosureRound& round) {
    VelkSafteManager::updateSafteLights(adapter, nullptr, round);
    VelkSESManager::updateSafteLights(adapter, nullptr, round);
    VelkSES2Manager::updateSafteLights(adapter, nullptr, round);
}

bool hasChangedSlot(VelkAdapter* adapter, EnclosureRound& round) {
    return VelkSafteManager::detectSlotEvents(adapter, round) ||
           VelkSESManager::detectSlotEvents(adapter, round);
}

bool isIdle(VelkAdapter* adapter) {
    Progress task;
    return succeeded(adapter->getProgress(task)) && task.getStatus() == EnumTaskState::None;
}

}  // namespace

void VelkAdapter::doHousekeepingActions() {
    if (!claimPass(getAdapterID())) return;

    {
        EnclosureRound round;
        refreshStatusLights(this, round);
        if (hasChangedSlot(this, round)) scanForDrives(/*inBackground=*/true);
    }

    if (!isIdle(this)) return;
    if (!hasFeature(FeatureEnum::featAutoRebuild)) activateSpares();
    unregisterAbsentLogicalDrives();
}
