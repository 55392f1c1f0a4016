// The rows of the fault sweep again, each refused one allocation of the library in turn: the first
// of the call, then the second, and so on to the last. Where a row makes more than kCasesPerRow
// allocations, every one of the first kEveryOneUpTo is refused, and after them every stride-th, the
// stride chosen so that the row keeps to about kCasesPerRow cases, and the last one. No row comes
// near that yet (a build makes about 250), so today every allocation of every row is refused.
//
// Each case runs in a forked child, as in the fault sweep. What a host relies on when memory runs
// out: no crash, no leak, the answer is 0 or -3 with its error entry, the tree is whole (after a
// refused build, the one from before it), a document answered with 0 is the clean run's, no drive
// outside the operation was written, the locks are free, and the next call succeeds.
//
// Built under the address sanitizer only: this program replaces operator new for the whole
// process, library and simulator alike, and refuses only what the library itself asks of it. The
// C library's own blocks, such as those of fopen(), are not refused.

#include <link.h>
#include <sanitizer/common_interface_defs.h>
#include <unwind.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <new>

#include "RaidLib/JavaInterface/Lifecycle.h"
#include "RaidModel/Interface/RaidObject.h"
#include "simulator/Sandbox.h"
#include "tests/support/Files.h"
#include "tests/velk/sweep/Sweep.h"

namespace sweep {
namespace {

constexpr std::uint32_t kCasesPerRow = 400;
constexpr std::uint32_t kEveryOneUpTo = 40;

/// Who asked for an allocation: the first frame of the stack, from operator new up, that lies in
/// the library, the simulator or this program. Frames of the run times are passed.
class Askers {
public:
    enum class Asker { Library, Other };

    static Asker of(void* const* frames, int count);

    static const Askers& instance() {
        static const Askers askers;
        return askers;
    }

private:
    struct Range {
        std::uintptr_t begin, end;
        Asker asker;
    };

    Askers();

    std::vector<Range> ranges_;
};

Askers::Askers() {
    struct Anchors {
        std::uintptr_t library, simulator, program;
        std::vector<Range>* ranges;
    } anchors{reinterpret_cast<std::uintptr_t>(&GetMebraVelk),
              reinterpret_cast<std::uintptr_t>(&sim::sandbox::now),
              reinterpret_cast<std::uintptr_t>(&Askers::of), &ranges_};
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* data) {
            auto& anchors = *static_cast<Anchors*>(data);
            for (int i = 0; i < info->dlpi_phnum; ++i) {
                const ElfW(Phdr)& segment = info->dlpi_phdr[i];
                if (segment.p_type != PT_LOAD || !(segment.p_flags & PF_X)) continue;
                const std::uintptr_t begin = info->dlpi_addr + segment.p_vaddr;
                const std::uintptr_t end = begin + segment.p_memsz;
                const auto holds = [&](std::uintptr_t address) {
                    return begin <= address && address < end;
                };
                if (holds(anchors.library)) {
                    anchors.ranges->push_back({begin, end, Asker::Library});
                } else if (holds(anchors.simulator) || holds(anchors.program)) {
                    anchors.ranges->push_back({begin, end, Asker::Other});
                }
            }
            return 0;
        },
        &anchors);
}

Askers::Asker Askers::of(void* const* frames, int count) {
    const std::vector<Range>& ranges = instance().ranges_;
    for (int i = 0; i < count; ++i) {
        const auto address = reinterpret_cast<std::uintptr_t>(frames[i]);
        for (const Range& range : ranges) {
            if (range.begin <= address && address < range.end) return range.asker;
        }
    }
    return Asker::Other;
}

/// Counts, in the thread that arms it, the allocations that the library asks for, and refuses one.
class Refusal {
public:
    /// Refuses the n-th; none for 0.
    static void arm(std::uint32_t nth) {
        Askers::instance();
        counted_ = 0;
        refused_ = nth;
        armed_ = true;
    }
    /// The number counted since arm().
    static std::uint32_t disarm() {
        armed_ = false;
        return counted_;
    }
    static bool struck() { return refused_ != 0 && counted_ >= refused_; }

    /// Where the refused allocation was asked for, to tell with a failed case.
    static void printWhere() {
        for (void* frame : refusedAt_) {
            if (!frame) break;
            char line[512];
            __sanitizer_symbolize_pc(frame, "    %F %L", line, sizeof line);
            std::printf("%s\n", line);
        }
    }

    /// Whether the allocation for the function that returns to `caller` is refused.
    static bool refuses(void* caller) {
        if (!armed_ || inside_) return false;
        inside_ = true;
        void* frames[std::tuple_size_v<decltype(refusedAt_)>] = {};
        const int count = backtraceOf(frames, std::size(frames));
        // The frames of operator new and of this class come first.
        void* const call = static_cast<char*>(caller) - 1;
        void** const from = std::find(frames, frames + count, call);
        const bool library =
            Askers::of(from, static_cast<int>(frames + count - from)) == Askers::Asker::Library;
        const bool refused = library && ++counted_ == refused_;
        if (refused) std::copy(from, frames + count, refusedAt_.begin());
        inside_ = false;
        return refused;
    }

private:
    static int backtraceOf(void** frames, int room) {
        struct Walk {
            void** frames;
            int room, count;
        } walk{frames, room, 0};
        _Unwind_Backtrace(
            [](_Unwind_Context* context, void* data) {
                auto& walk = *static_cast<Walk*>(data);
                if (walk.count == walk.room) return _URC_END_OF_STACK;
                walk.frames[walk.count++] = reinterpret_cast<void*>(_Unwind_GetIP(context) - 1);
                return _URC_NO_REASON;
            },
            &walk);
        return walk.count;
    }

    static thread_local bool armed_, inside_;
    static thread_local std::uint32_t counted_, refused_;
    static thread_local std::array<void*, 64> refusedAt_;
};

thread_local bool Refusal::armed_ = false, Refusal::inside_ = false;
thread_local std::uint32_t Refusal::counted_ = 0, Refusal::refused_ = 0;
thread_local std::array<void*, 64> Refusal::refusedAt_{};

class AllocationSweep : public RowSweep {
protected:
    /// Where the clean run leaves the event document that its poll handed out.
    const std::string cleanPoll = folder.write("clean-poll", {});

    /// The allocations of a clean run, which must succeed.
    std::uint32_t countAllocations();
    /// Refuses the n-th allocation, and checks what the operation leaves behind.
    void sweep(std::uint32_t nth);

    std::string cachedDocument() {
        char* text = nullptr;
        EXPECT_THAT(lib.getCachedSystemConfig(&text), IsSuccess());
        std::string document = text ? text : "";
        lib.freeBuffer(text);
        return document;
    }
};

std::uint32_t AllocationSweep::countAllocations() {
    polled.reset();
    Refusal::arm(0);
    const Ret ret = operation().act(*this);
    const std::uint32_t count = Refusal::disarm();
    if (polled) std::ofstream(cleanPoll) << *polled;
    EXPECT_THAT(ret, IsSuccess()) << "without a refusal";
    EXPECT_TRUE(noLeaks()) << "without a refusal";
    return count;
}

void AllocationSweep::sweep(std::uint32_t nth) {
    const Before was = before();
    const std::string document = cachedDocument();
    writeFile("/var/log/krerror.txt");

    polled.reset();
    Refusal::arm(nth);
    const Ret ret = operation().act(*this);
    Refusal::disarm();
    const std::optional<std::string> handedOut = polled;

    if (!Refusal::struck()) GTEST_SKIP() << "this run made fewer allocations";
    EXPECT_THAT(ret.getReturn(), AnyOf(0, -3));
    if (ret.getReturn() == -3) {
        EXPECT_THAT(readFile("/var/log/krerror.txt"), HasSubstr("*** Resource Error: "));
    }
    expectNoStrayWrite(was);
    if (handedOut && succeeded(ret)) {
        std::ifstream clean(cleanPoll);
        EXPECT_TRUE(*handedOut == std::string(std::istreambuf_iterator<char>(clean), {}))
            << "an event document with a piece missing";
    }
    if (operation().builds) {
        if (failed(ret)) {
            EXPECT_TRUE(cachedDocument() == document) << "the tree is not the one from before";
        } else {
            EXPECT_TRUE(built == cleanDocument) << "a document with a piece missing";
        }
        EXPECT_THAT(build(), IsSuccess()) << "the next build";
        EXPECT_TRUE(built == cleanDocument) << "the next build is not as it was";
    }
    EXPECT_EQ(globalRaidObjectCounter, was.objects) << "objects of the library";
    expectLocksFree();
    expectNoBlockLeft(was.blocked);
    if (!operation().builds) {
        EXPECT_THAT(build(), IsSuccess()) << "the next call";
    }
    EXPECT_TRUE(noLeaks());
    if (HasFailure()) {
        std::printf("The allocation refused was asked for in:\n");
        Refusal::printWhere();
    }
}

/// The allocations refused in a row of `count`, in order.
std::vector<std::uint32_t> refusedOf(std::uint32_t count) {
    std::vector<std::uint32_t> refused;
    const std::uint32_t stride = count <= kCasesPerRow
                                     ? 1
                                     : (count - kEveryOneUpTo + kCasesPerRow - kEveryOneUpTo - 1) /
                                           (kCasesPerRow - kEveryOneUpTo);
    for (std::uint32_t nth = 1; nth <= count; nth += nth < kEveryOneUpTo ? 1 : stride) {
        refused.push_back(nth);
    }
    if (refused.back() != count) refused.push_back(count);
    return refused;
}

TEST_P(AllocationSweep, HoldsWhicheverAllocationIsRefused) {
    const Outcome clean = inCase([this] { return std::to_string(countAllocations()); });
    ASSERT_TRUE(clean.passed) << "the clean run " << clean.how;
    if (clean.number() == 0) return;  // nothing to refuse

    const std::vector<std::uint32_t> refused = refusedOf(clean.number());
    std::uint32_t cases = 0;
    for (std::size_t i = GetParam().share; i < refused.size();
         i += static_cast<std::size_t>(GetParam().of)) {
        const std::uint32_t nth = refused[i];
        const Outcome outcome = inCase([&] {
            sweep(nth);
            return std::string();
        });
        ++cases;
        EXPECT_TRUE(outcome.passed)
            << "allocation " << nth << " of " << clean.number() << " refused: " << outcome.how;
    }
    RecordProperty("refusals", static_cast<int>(cases));
    std::printf("%s: %u allocations, %u refused one at a time\n", operation().name, clean.number(),
                cases);
}

INSTANTIATE_TEST_SUITE_P(Operations, AllocationSweep,
                         ValuesIn(everyShare(&Operation::allocationShares)), nameOf);

}  // namespace
}  // namespace sweep

// The program's definitions come before those of every library it loads. They take the blocks
// from malloc(), which the sanitizer watches.

namespace {

void* allocate(std::size_t size, void* caller) noexcept {
    return sweep::Refusal::refuses(caller) ? nullptr : std::malloc(size == 0 ? 1 : size);
}

void* allocateOrThrow(std::size_t size, void* caller) {
    if (void* data = allocate(size, caller)) return data;
    throw std::bad_alloc();
}

}  // namespace

#define CALLER __builtin_return_address(0)

void* operator new(std::size_t size) { return allocateOrThrow(size, CALLER); }
void* operator new[](std::size_t size) { return allocateOrThrow(size, CALLER); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return allocate(size, CALLER);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return allocate(size, CALLER);
}

void operator delete(void* data) noexcept { std::free(data); }
void operator delete[](void* data) noexcept { std::free(data); }
void operator delete(void* data, std::size_t) noexcept { std::free(data); }
void operator delete[](void* data, std::size_t) noexcept { std::free(data); }
void operator delete(void* data, const std::nothrow_t&) noexcept { std::free(data); }
void operator delete[](void* data, const std::nothrow_t&) noexcept { std::free(data); }
