// Every operation that changes something, and the configuration build, each failed at every one of
// its requests in turn: once by the ioctl itself and once by the firmware's status.
//
// Each case runs in a forked child, so that it starts from the same hardware and tree as the clean
// run and a crash or a hang ends only that case. The child checks what a host relies on after a
// failure: the answer says so (unless the failure is one that the operation passes over), no
// drive outside the operation was written, the library's objects and heap are as they were, its
// locks are free, no host I/O stays blocked, and the tree can be built again: after a failed
// build, just as it was.

#include <cstdio>

#include "RaidModel/Interface/RaidObject.h"
#include "tests/velk/sweep/Sweep.h"

namespace sweep {
namespace {

class FaultSweep : public RowSweep {
protected:
    /// The request count of a clean run, which must succeed.
    std::uint32_t countRequests();
    /// Fails the n-th request with `reply`, and checks what the operation leaves behind.
    void sweep(std::uint32_t nth, const Reply& reply);
};

std::uint32_t FaultSweep::countRequests() {
    const Ret ret = operation().act(*this);
    EXPECT_THAT(ret, IsSuccess()) << "without a fault";
    EXPECT_TRUE(noLeaks()) << "without a fault";
    return static_cast<std::uint32_t>(controller.log.size());
}

void FaultSweep::sweep(std::uint32_t nth, const Reply& reply) {
    const Before was = before();

    controller.fail({.nth = static_cast<int>(nth)}, reply);
    const Ret ret = operation().act(*this);

    ASSERT_GE(controller.log.size(), nth) << "the fault was never met";
    const Request failed = controller.log[nth - 1];  // the log grows with the checks
    SCOPED_TRACE(PrintToString(failed));
    ASSERT_FALSE(failed.succeeded);
    if (operation().passesOver(controller.log, nth - 1)) {
        EXPECT_THAT(ret, IsSuccess()) << "a failure that is passed over";
    } else {
        EXPECT_NE(ret.getReturn(), 0) << "a failure answered as success";
    }
    const bool undefined = operation().undefined && operation().undefined(controller.log, nth - 1);
    expectNoStrayWrite(was, undefined);
    if (operation().builds) {
        controller.clearFaults();
        build();
        // A drive whose serial number could not be read is not asked again while the process
        // lives, so that each build does not wait for it anew.
        if (failed.op != Op::Vpd) {
            EXPECT_EQ(built, cleanDocument) << "the next build is not as it was";
        }
    }
    EXPECT_EQ(globalRaidObjectCounter, was.objects) << "objects of the library";
    expectLocksFree();
    // A failed unblock request is answered as such, and leaves its block.
    const void* kept =
        failed.op == Op::Unblock
            ? (failed.device ? static_cast<const void*>(failed.device) : failed.array)
            : nullptr;
    expectNoBlockLeft(was.blocked, kept);
    // Whatever the failure left half done, the tree can be built from it.
    if (!operation().builds) build();
    EXPECT_TRUE(noLeaks());
}

TEST_P(FaultSweep, HoldsWhicheverRequestFails) {
    const Outcome clean = inCase([this] { return std::to_string(countRequests()); });
    ASSERT_TRUE(clean.passed) << "the clean run " << clean.how;
    ASSERT_GT(clean.number(), 0u);

    const std::pair<const char*, Reply> faults[] = {{"ioctl error", ioctlError(EIO)},
                                                    {"firmware status", firmwareStatus(kRefused)}};
    std::uint32_t injected = 0;
    const auto shares = static_cast<std::uint32_t>(GetParam().of);
    for (std::uint32_t nth = 1 + GetParam().share; nth <= clean.number(); nth += shares) {
        for (const auto& [kind, reply] : faults) {
            const Outcome outcome = inCase([&, reply = reply] {
                sweep(nth, reply);
                return std::string();
            });
            ++injected;
            EXPECT_TRUE(outcome.passed)
                << kind << " on request " << nth << " of " << clean.number() << ": " << outcome.how;
        }
    }
    RecordProperty("faults", static_cast<int>(injected));
    std::printf("%s: %u requests, %u faults injected\n", operation().name, clean.number(),
                injected);
}

INSTANTIATE_TEST_SUITE_P(Operations, FaultSweep, ValuesIn(everyShare(&Operation::shares)), nameOf);

}  // namespace
}  // namespace sweep
