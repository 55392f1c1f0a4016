#include "RaidLib/JavaInterface/Lifecycle.h"

#include <new>
#include <utility>

#include "foundation/HandedTexts.h"
#include "foundation/log/DebugStates.h"
#include "foundation/log/Log.h"
#include "foundation/log/MebraDebugTracer.h"
#include "foundation/os/osThreadLocker.h"
#include "velk/VelkLib.h"

MebraLib* raidLib = nullptr;
char appNameHolder[16] = {};

namespace {

constexpr std::size_t kAppNameLength = 8;

// The place that the error entry of a failed creation names is part of its fixed text.
constexpr char kCreationFile[] = "../../../RaidLib/JavaInterface/VelkDataProc";
constexpr int kCreationLine = 257;

void setAppName(const char* appName) {
    if (!appName) {
        pMebraLibAppName = "DYNAMIC";
        return;
    }
    const FixedText<kAppNameLength + 1> name(appName);
    appNameHolder[name.view().copy(appNameHolder, kAppNameLength)] = '\0';
    pMebraLibAppName = appNameHolder;
}

// The bridge is linked last, so this runs after the static initialisers of every other layer.
[[gnu::constructor]] void onLoad() { my_init(); }

[[gnu::destructor]] void onUnload() { my_fini(); }

}  // namespace

MebraLib* newLibraryObject() noexcept {
    try {
        return new (std::nothrow) VelkLib;
    } catch (...) {
        return nullptr;
    }
}

MebraLib* GetMebraVelk(const char* appName) {
    const MebraDebugTracer scope(EnumMebraLibType::Velk, MEBRA_DEBUG_TRACE, "GetMebraLib()");
    setAppName(appName);
    if (!raidLib) raidLib = newLibraryObject();
    if (!raidLib) {
        VelkErrorPrintf(kCreationFile, kCreationLine,
                        "*** Resource Error: raidLib = new ML_LIB; ***");
    }
    return raidLib;
}

void ReleaseMebraVelk() {
    const MebraDebugTracer scope(EnumMebraLibType::Velk, MEBRA_DEBUG_TRACE, "ReleaseMebraLib()");
}

void my_init() { startDebugging(); }

// At exit the library's static objects are gone by now, so no destructor in the tree may use one.
// The debug states go first, so that leaving never waits for another process's semaphore.
void my_fini() {
    doMebraDebugCleanup(EnumMebraLibType::Velk);
    MebraDebugDeleteAll();
    delete std::exchange(raidLib, nullptr);
    delete std::exchange(pMebraLibGlobalThreadLocker, nullptr);
    HandedTexts::forgetAll();
}
