#include "foundation/log/DebugStates.h"

#include <new>
#include <utility>

#include "foundation/log/MebraDebugInfo.h"

osThreadLocker* pMebraLibGlobalThreadLocker = nullptr;
const char* pMebraLibAppName = "JNI";
std::int32_t gMebraDebugDefaultMebraLibType = codeOf(EnumMebraLibType::Velk);

namespace {

// Its count starts at 1, so its state lasts until all are deleted.
constexpr std::uint32_t kResidentType = 9;

// Plain data, which needs no constructor at load and outlasts every destructor at unload.
constinit std::array<MebraDebugInfo*, kLibTypeCount> mebraDebugInfo = {};
constinit auto mebraDebugInstanceCounter = [] {
    std::array<std::uint32_t, kLibTypeCount> counts = {};
    counts[kResidentType] = 1;
    return counts;
}();

}  // namespace

void doMebraDebugInitialization(EnumMebraLibType type) {
    const auto slot = static_cast<std::uint32_t>(type);
    if (slot >= kLibTypeCount) return;
    const osThreadLockerGrabber grabber(pMebraLibGlobalThreadLocker);
    if (!mebraDebugInfo[slot]) {
        mebraDebugInfo[slot] = new (std::nothrow) MebraDebugInfo(type, nullptr);
    }
    ++mebraDebugInstanceCounter[slot];
}

void doMebraDebugCleanup(EnumMebraLibType type) {
    const auto slot = static_cast<std::uint32_t>(type);
    if (slot >= kLibTypeCount) return;
    const osThreadLockerGrabber grabber(pMebraLibGlobalThreadLocker);
    std::uint32_t& users = mebraDebugInstanceCounter[slot];
    if (users > 0 && --users == 0) delete std::exchange(mebraDebugInfo[slot], nullptr);
}

void MebraDebugDeleteAll() {
    for (MebraDebugInfo*& state : mebraDebugInfo) delete std::exchange(state, nullptr);
}

void startDebugging() {
    if (!pMebraLibGlobalThreadLocker) {
        pMebraLibGlobalThreadLocker = new (std::nothrow) osThreadLocker;
    }
    doMebraDebugInitialization(EnumMebraLibType::Velk);
}

void stopDebugging() {
    doMebraDebugCleanup(EnumMebraLibType::Velk);
    MebraDebugDeleteAll();
    delete std::exchange(pMebraLibGlobalThreadLocker, nullptr);
}

MebraDebugInfo* findDebugState(EnumMebraLibType type) {
    auto slot = static_cast<std::uint32_t>(type);
    if (slot == 0 || slot >= kLibTypeCount) slot = gMebraDebugDefaultMebraLibType;
    return slot < kLibTypeCount ? mebraDebugInfo[slot] : nullptr;
}
