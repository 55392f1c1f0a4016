#include <sys/select.h>
#include <sys/sem.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <gmock/gmock.h>

#include "simulator/Sandbox.h"

namespace {

using namespace std::chrono_literals;
using namespace sim::sandbox;

TEST(Sandbox, FixedNamesLeadToThePrivateFolder) {
    for (const std::string name : {"/var/log/a", "/var/lock/a", "/MebraLock7", "/proc/modules"}) {
        SCOPED_TRACE(name);
        std::string temporary = name.starts_with("/proc") ? "/var/log/XXXXXX" : name + "XXXXXX";
        close(mkstemp(temporary.data()));
        std::ofstream(temporary) << "four";
        ASSERT_EQ(std::rename(temporary.c_str(), name.c_str()), 0);

        EXPECT_THAT(realPath(name), testing::HasSubstr("/velk-sandbox-"));
        EXPECT_EQ(std::filesystem::file_size(realPath(name)), 4u);
        EXPECT_NE(ftok(name.c_str(), 1), -1);
    }
    EXPECT_EQ(realPath("/var/logs"), "/var/logs");
    EXPECT_EQ(realPath("/dev/null"), "/dev/null");
}

TEST(Sandbox, AChildSharesItAndLeavesItStanding) {
    removeSemaphore();
    if (fork() == 0) {
        semctl(semget(73808, 1, IPC_CREAT | 0600), 0, SETVAL, 5);
        std::ofstream("/var/log/child") << "here";
        std::exit(0);
    }
    wait(nullptr);
    EXPECT_EQ(semaphoreValue(), 5);
    EXPECT_TRUE(std::filesystem::exists("/var/log/child"));
    removeSemaphore();
}

TEST(Sandbox, SkippedSleepsAdvanceTheClock) {
    freezeClock(1000s);
    skipSleeps();
    sleep(3600);
    usleep(250);
    timeval limit{2, 5};
    select(0, nullptr, nullptr, nullptr, &limit);

    timeval read{};
    gettimeofday(&read, nullptr);
    EXPECT_EQ(time(nullptr), 4602);
    EXPECT_EQ(read.tv_usec, 255);
    EXPECT_EQ(skippedSleep(), 3602s + 255us);
}

}  // namespace
