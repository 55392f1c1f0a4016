/*
 * Puts the library's locks through contention and checks who waits, who gets in and who is turned
 * away. Child processes and threads compete for a lock while the test watches the semaphore from
 * outside: a value of 0 means held, 1 means free, and the number of waiters shows that somebody is
 * blocked. Most tests poll for such a state before the next step, since the competitors run at
 * their own pace. The last test covers a counting lock that gives up after a number of attempts.
 */
#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <future>
#include <thread>

#include <gmock/gmock.h>

#include "foundation/log/DebugStates.h"
#include "foundation/log/LibTypeLock.h"
#include "foundation/log/Log.h"
#include "foundation/log/MebraDebugInfo.h"
#include "foundation/log/MebraDebugTracer.h"
#include "foundation/os/UnixLocker.h"
#include "foundation/os/UnixSemLocker.h"
#include "simulator/Sandbox.h"
#include "tests/support/CapturedStream.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/Files.h"

namespace {

using namespace std::chrono_literals;
using namespace sim::sandbox;
using testing::ContainsRegex;

constexpr auto kVelk = EnumMebraLibType::Velk;

bool isHeld() { return semaphoreValue() == 0; }
bool hasWaiter() { return semaphoreWaiters() == 1; }

// The attempt runs on a thread of its own, because one by the calling thread, which may be the
// owner, would not show that others are kept out. A lock that it gets goes back on that same
// thread.
bool anotherThreadGetsIn() {
    osThreadLocker& locker = *findDebugState(kVelk)->getThreadLocker();
    return std::async(std::launch::async,
                      [&] {
                          const bool taken = locker.TryLock();
                          if (taken) locker.UnLock();
                          return taken;
                      })
        .get();
}

TEST(ProcessLock, TheSecondProcessWaitsAndGetsInWhenTheFirstIsKilled) {
    ChildProcess first([] {
        const MebraDebugTracer scope(kVelk, MEBRA_DEBUG_TRACE, "first");
        pause();
    });
    ASSERT_TRUE(eventually(isHeld));

    // Another adapter type and suffix give another lock file, yet this process must wait for the
    // same semaphore. The file "entered" is written with the lock held, so its absence shows that
    // the wait goes on.
    ChildProcess second([] {
        UnixLocker locker(EnumAdapterType{1792}, "-other");
        locker.getLock();
        writeFile("/var/log/entered");
        locker.releaseLock();
    });
    ASSERT_TRUE(eventually(hasWaiter));
    EXPECT_FALSE(fileExists("/var/log/entered"));
    EXPECT_TRUE(fileExists("/MebraLock1792-other"));

    // A killed process runs no destructor, so the semaphore has to come free without the holder's
    // help.
    first.kill();
    ASSERT_TRUE(eventually([] { return fileExists("/var/log/entered"); }));
    EXPECT_TRUE(second.succeeds());
    EXPECT_EQ(semaphoreValue(), 1);
}

TEST(ProcessLock, WorksWithTheFirstSemaphoreOfAFreshMachine) {
    numberSemaphoreZero();
    UnixLocker locker(EnumAdapterType::Velk, nullptr);
    EXPECT_EQ(semaphoreValue(), 1);
    locker.getLock();
    EXPECT_EQ(semaphoreValue(), 0);
    locker.releaseLock();
    EXPECT_EQ(semaphoreValue(), 1);
}

TEST(ProcessLock, ASignalDoesNotEndTheWait) {
    static std::atomic<bool> signalled = false;
    struct sigaction action = {};
    action.sa_handler = [](int) { signalled = true; };
    sigaction(SIGUSR1, &action, nullptr);

    UnixLocker locker(EnumAdapterType::Velk, nullptr);
    locker.getLock();
    std::jthread waiter([&] { locker.getLock(); });
    EXPECT_TRUE(eventually(hasWaiter));
    pthread_kill(waiter.native_handle(), SIGUSR1);
    EXPECT_TRUE(eventually([] { return signalled && hasWaiter(); }));

    // The first release lets the waiter in, which still holds the lock after its thread has ended.
    // The second release gives back what the waiter took.
    locker.releaseLock();
    waiter.join();
    EXPECT_TRUE(isHeld());
    locker.releaseLock();
}

TEST(ProcessLock, AnEntryFromOutsideAScopeDoesNotWaitForAnotherProcess) {
    ChildProcess holder([] {
        const MebraDebugTracer scope(kVelk, MEBRA_DEBUG_TRACE, "holder");
        pause();
    });
    ASSERT_TRUE(eventually(isHeld));

    auto logged = std::async(std::launch::async, [] { VelkErrorPrintf("unit", 1, "entry"); });
    const bool waited = logged.wait_for(10s) != std::future_status::ready;
    holder.kill();  // lets a waiting entry in, so that the test can end
    logged.get();
    EXPECT_FALSE(waited);
    EXPECT_THAT(readFile("/var/log/krerror.txt"), testing::EndsWith("entry\n"));
}

TEST(ProcessLock, WithoutItsLockFileItSaysSoAndNeverWaits) {
    const std::string said = diagnosticsOf(0, [] {
        UnixLocker locker(EnumAdapterType::Velk, "/no/such/folder");
        // With a working lock the second call would block for good. Here both return and the
        // semaphore stays at 1.
        locker.getLock();
        locker.getLock();
    });
    EXPECT_THAT(said, ContainsRegex("^File open failed:.*\nkey for lock unavailable:.*\n$"));
    EXPECT_EQ(semaphoreValue(), 1);
}

TEST(ScopeLocks, AreHeldUntilTheOutermostScopeEnds) {
    {
        const MebraDebugTracer outer(kVelk, MEBRA_DEBUG_TRACE_CORE_CONSTRUCT, "outer");
        { const MebraDebugTracer inner(EnumMebraLibType::None, MEBRA_DEBUG_TRACE, "inner"); }
        EXPECT_TRUE(isHeld());
        EXPECT_FALSE(anotherThreadGetsIn());
    }
    EXPECT_EQ(semaphoreValue(), 1);
    EXPECT_TRUE(anotherThreadGetsIn());
}

TEST(ScopeLocks, TheTypeLockKeepsOutThreadsButNotProcesses) {
    {
        const LibTypeLock lock(kVelk);
        EXPECT_FALSE(isHeld());
        EXPECT_FALSE(anotherThreadGetsIn());
    }
    EXPECT_TRUE(anotherThreadGetsIn());
}

TEST(CountingLock, GivesUpAfterItsAttempts) {
    skipSleeps();
    const auto before = skippedSleep();
    UnixSemLocker locker(2);
    // Of two places this takes one. No attempts means no success even with a place free; the next
    // call takes that place without sleeping, and the last fails after three sleeps of 1 ms, which
    // are the 3 ms counted below.
    locker.getLock();
    EXPECT_FALSE(locker.getLockWithTimeout(0));
    EXPECT_TRUE(locker.getLockWithTimeout(3));
    EXPECT_FALSE(locker.getLockWithTimeout(3));
    EXPECT_EQ(skippedSleep() - before, 3ms);
    locker.releaseLock();
    EXPECT_TRUE(locker.getLockWithTimeout(1));
}

}  // namespace
