/*
 * Loads the library, builds a tree through it and unloads it, three times over, checking that each
 * round starts with a null raidLib and ends with the semaphore free.
 */
#include <dlfcn.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "RaidLib/JavaInterface/Lifecycle.h"
#include "RaidLib/MebraLib.h"
#include "simulator/Sandbox.h"

namespace {

// The iterator's own descriptor is counted too, but equally in both counts.
auto openFiles() { return std::distance(std::filesystem::directory_iterator("/proc/self/fd"), {}); }

// What it leaves on the heap shows under the sanitizers, when the program ends.
TEST(Unload, LeavesNothingBehindAndTheLibraryLoadsAgain) {
    const auto filesBefore = openFiles();
    for (int round = 0; round < 3; ++round) {
        void* library = dlopen(VELK_LIBRARY, RTLD_NOW);
        ASSERT_NE(library, nullptr) << dlerror();
        const auto get = reinterpret_cast<decltype(&GetMebraVelk)>(dlsym(library, "GetMebraVelk"));
        EXPECT_EQ(*static_cast<MebraLib**>(dlsym(library, "raidLib")), nullptr);
        EXPECT_TRUE(succeeded(get("unload")->getSystemConfig()));
        EXPECT_GT(*static_cast<std::uint32_t*>(dlsym(library, "globalRaidObjectCounter")), 5u);

        ASSERT_EQ(dlclose(library), 0);
        // RTLD_NOLOAD yields a handle only if the library is still resident, so null proves that
        // it was really unloaded.
        EXPECT_EQ(dlopen(VELK_LIBRARY, RTLD_NOW | RTLD_NOLOAD), nullptr);
        EXPECT_EQ(sim::sandbox::semaphoreValue(), 1);
    }
    EXPECT_EQ(openFiles(), filesBefore);
}

}  // namespace
