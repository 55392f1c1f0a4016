// Times the library against the system calls that it makes, on the simulator, and prints the
// figures by which its own work is judged. Both sides of each ratio come from the same run and pay
// the simulator's cost alike.

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include <benchmark/benchmark.h>

#include "benchmarks/HeapCount.h"
#include "benchmarks/SystemCalls.h"
#include "foundation/MebraEventCollection.h"
#include "simulator/Simulator.h"
#include "velk/VelkLib.h"

namespace {

using bench::calls::Recording;
using bench::calls::Replay;

constexpr int kBuildsForGrowth = 1000;
constexpr int kEventsQueued = 120;  // more than the store keeps
constexpr int kMostHeapPerDrive = 16 * 1024;
constexpr int kRepetitions = 5;

struct Shape {
    int controllers;
    int drives;  ///< on each

    int allDrives() const { return controllers * drives; }
    std::string name() const { return std::to_string(controllers) + "x" + std::to_string(drives); }
};

constexpr Shape kLarge{8, 128}, kOne16{1, 16}, kOne128{1, 128};

/// Replaces the simulated machine. Each controller has `drives` disks, of which two make a mirror,
/// four a RAID 10 and one is a global spare. Its log is off, or it would grow with every request.
void describe(Shape shape) {
    sim::removeAllControllers();
    for (int i = 0; i < shape.controllers; ++i) {
        sim::Controller& controller = sim::addController();
        controller.logging = false;
        const std::vector<sim::Disk*> disks = controller.addDisks(shape.drives);
        controller.addArray(sim::Level::Raid1, {disks[0], disks[1]});
        controller.addArray(sim::Level::Raid10, {disks[2], disks[3], disks[4], disks[5]});
        controller.makeSpare(*disks[6]);
    }
}

/// The library with a tree already built, so that nodes, lock files and logs exist.
class Built {
public:
    explicit Built(Shape shape) {
        describe(shape);
        ok = build();
    }
    Built(const Built&) = delete;
    Built& operator=(const Built&) = delete;
    ~Built() {
        lib.freeBuffer(xml);
        sim::removeAllControllers();
    }

    bool build() { return succeeded(lib.getSystemConfig(&xml)); }

    VelkLib lib;
    char* xml = nullptr;
    bool ok = false;
};

void timeBuild(benchmark::State& state, Shape shape) {
    Built built(shape);
    if (!built.ok) return state.SkipWithError("the first build failed");
    for (auto _ : state) {
        if (!built.build()) return state.SkipWithError("a build failed");
    }
    state.counters["drives"] = shape.allDrives();
}

/// Records the library's calls while it does `operation`, and times their replay, after one run
/// that shows it does what the library did.
template <typename Operation>
void timeReplay(benchmark::State& state, Operation operation) {
    std::vector<bench::calls::Call> calls;
    {
        const Recording recording;
        operation();
        calls = recording.calls();
    }
    Replay replay(std::move(calls));
    if (replay.run() != 0) return state.SkipWithError("the replay fails where the library did not");
    state.SetLabel(replay.summary());
    for (auto _ : state) replay.run();
}

void timeReplayedBuild(benchmark::State& state, Shape shape) {
    Built built(shape);
    if (!built.ok) return state.SkipWithError("the first build failed");
    timeReplay(state, [&] { built.build(); });
}

/// One controller whose events have filled the store, and a host that has had them all: a poll
/// then finds nothing new. The clock stands still, so that no upkeep falls due.
class Polled : public Built {
public:
    Polled() : Built(kOne16) {
        sim::sandbox::freezeClock();
        sim::Controller& controller = *sim::controllers().front();
        for (int i = 0; i < kEventsQueued; ++i) {
            controller.queueEvent({.lba = static_cast<std::uint64_t>(i)});
        }
        while (ok && !controller.events.empty()) ok = succeeded(lib.getEvents(Addr(0), events));
        ok = ok && poll() && events.NumEntries() == kEventsQueued;
    }

    /// Answers whether it succeeded and had nothing new.
    bool poll() {
        const std::uint32_t before = events.NumEntries();
        return succeeded(lib.getEvents(Addr(0), events)) && events.NumEntries() == before;
    }

    MebraEventCollection events{0, 16, 0};
};

void timePoll(benchmark::State& state) {
    Polled polled;
    if (!polled.ok) return state.SkipWithError("the events could not be taken in");
    for (auto _ : state) {
        if (!polled.poll()) return state.SkipWithError("the poll failed or had something new");
    }
}

void timeReplayedPoll(benchmark::State& state) {
    Polled polled;
    if (!polled.ok) return state.SkipWithError("the events could not be taken in");
    timeReplay(state, [&] { polled.poll(); });
}

/// The library, built once for every thread of a heap benchmark, and the text that the host holds
/// while it runs, or none.
std::unique_ptr<Built> heapHost;

void holdText(const benchmark::State&) { heapHost = std::make_unique<Built>(kOne16); }
void holdNoText(const benchmark::State& state) {
    holdText(state);
    heapHost->lib.freeBuffer(std::exchange(heapHost->xml, nullptr));
}
void leaveHeap(const benchmark::State&) { heapHost.reset(); }

constexpr int kHeapThreads[] = {1, 4, 8};

/// A block of the library's heap taken and given back, as the library's containers do, in each
/// thread at once. This program's operator new is the library's.
void timeBlock(benchmark::State& state) {
    if (!heapHost || !heapHost->ok) return state.SkipWithError("the first build failed");
    constexpr std::size_t kBlockSize = 64;
    for (auto _ : state) {
        void* block = operator new(kBlockSize);
        benchmark::DoNotOptimize(block);
        operator delete(block);
    }
}

/// The least of a benchmark's repetitions, which the machine's other work disturbs least.
double least(const std::vector<double>& times) { return *std::ranges::min_element(times); }

/// Keeps the least processor time per iteration of each benchmark, in nanoseconds, as it prints
/// them. The processor's time is taken because the library sleeps in none of these operations,
/// while the clock also counts the time that other programs have the processor.
class Keeper : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred || run.aggregate_name != kLeast) continue;
            const double seconds =
                run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            const std::string& threads = run.run_name.threads;
            nanoseconds[run.run_name.function_name + (threads.empty() ? "" : "/" + threads)] =
                seconds * 1e9;
        }
    }

    /// 0 if it did not run.
    double of(const std::string& name) const {
        const auto found = nanoseconds.find(name);
        return found == nanoseconds.end() ? 0 : found->second;
    }

    static constexpr const char* kLeast = "least";

private:
    std::map<std::string, double> nanoseconds;
};

struct HeapFigures {
    double peakPerDrive = 0;  ///< bytes
    long long growth = 0;     ///< bytes, from the second build to the last
};

/// The library made while its heap is counted, on the machine as it is described.
struct Counted {
    bool build() {
        char* xml = nullptr;
        const Ret ret = lib.getSystemConfig(&xml);
        lib.freeBuffer(xml);
        return succeeded(ret);
    }

    const bench::heap::Count count;  // before the library, which it outlives
    VelkLib lib;
};

/// The library's peak while it builds a tree beside the one before and hands out the document,
/// and what is still live after many builds against after two.
HeapFigures measureHeap() {
    HeapFigures figures;
    describe(kLarge);
    {
        Counted counted;
        if (!counted.build() || !counted.build()) return figures;
        figures.peakPerDrive = static_cast<double>(counted.count.peak()) / kLarge.allDrives();
    }
    describe(kOne128);  // so that the builds take seconds and not minutes
    Counted counted;
    if (!counted.build() || !counted.build()) return figures;
    const std::size_t afterTwo = counted.count.live();
    for (int i = 0; i < kBuildsForGrowth; ++i) counted.build();
    figures.growth = static_cast<long long>(counted.count.live() - afterTwo);
    return figures;
}

/// A ratio of two timed benchmarks, or a note that one of them did not run.
void printRatio(const char* what, double part, double whole, double target) {
    if (part <= 0 || whole <= 0) return (void)std::printf("  %-66s not run\n", what);
    const double ratio = part / whole;
    std::printf("  %-66s %6.2fx  (at most %.1fx)%s\n", what, ratio, target,
                ratio <= target ? "" : "  MISSED");
}

void printHeap(const HeapFigures& heap) {
    std::printf("  %-66s %6.2f KiB  (at most %d KiB)%s\n", "peak heap per drive, 8 x 128 drives",
                heap.peakPerDrive / 1024, kMostHeapPerDrive / 1024,
                heap.peakPerDrive > 0 && heap.peakPerDrive <= kMostHeapPerDrive ? "" : "  MISSED");
    std::printf("  %-66s %6lld bytes  (none)%s\n", "heap growth over 1,000 builds, 1 x 128 drives",
                heap.growth, heap.growth == 0 ? "" : "  MISSED");
}

}  // namespace

int main(int argc, char** argv) {
    const auto add = [](const std::string& name, auto function,
                        benchmark::TimeUnit unit = benchmark::kMicrosecond) {
        return benchmark::RegisterBenchmark(name.c_str(), function)
            ->Unit(unit)
            ->Repetitions(kRepetitions)
            ->ComputeStatistics(Keeper::kLeast, least)
            ->DisplayAggregatesOnly();
    };
    for (const Shape shape : {kLarge, kOne16, kOne128}) {
        add("getSystemConfig/" + shape.name(),
            [shape](benchmark::State& state) { timeBuild(state, shape); });
    }
    add("replayed getSystemConfig/" + kLarge.name(),
        [](benchmark::State& state) { timeReplayedBuild(state, kLarge); });
    add("getEvents/nothing new", timePoll);
    using Setup = void (*)(const benchmark::State&);
    const std::pair<const char*, Setup> heapCases[] = {{"heap block/no text held", holdNoText},
                                                       {"heap block/a text held", holdText}};
    for (const auto& [name, setup] : heapCases) {
        for (const int threads : kHeapThreads) {
            add(name, timeBlock, benchmark::kNanosecond)
                ->Setup(setup)
                ->Teardown(leaveHeap)
                ->Threads(threads);
        }
    }
    add("replayed getEvents/nothing new", timeReplayedPoll);

    // The repetitions of the benchmarks take turns, so that both sides of a ratio meet the
    // machine's other work alike. An argument given later wins.
    std::vector<char*> arguments(argv, argv + argc);
    char interleaved[] = "--benchmark_enable_random_interleaving=true";
    arguments.insert(arguments.begin() + 1, interleaved);
    int count = static_cast<int>(arguments.size());

    const bool chosen = std::any_of(argv + 1, argv + argc, [](std::string_view argument) {
        return argument.starts_with("--benchmark_filter");
    });
    benchmark::Initialize(&count, arguments.data());
    if (benchmark::ReportUnrecognizedArguments(count, arguments.data())) return 1;
    Keeper keeper;
    benchmark::RunSpecifiedBenchmarks(&keeper);

    const auto time = [&](const std::string& name) { return keeper.of(name); };
    const auto perDrive = [&](Shape shape) {
        return time("getSystemConfig/" + shape.name()) / shape.allDrives();
    };

    std::printf("\nFigures, of the least processor time of %d repetitions\n", kRepetitions);
    printRatio("getSystemConfig, 8 x 128 drives, against its replayed calls",
               time("getSystemConfig/8x128"), time("replayed getSystemConfig/8x128"), 2);
    printRatio("time per drive, 128 drives on a controller against 16", perDrive(kOne128),
               perDrive(kOne16), 1.3);
    printRatio("event poll, full store, nothing new, against its replayed calls",
               time("getEvents/nothing new"), time("replayed getEvents/nothing new"), 1.1);
    for (const int threads : kHeapThreads) {
        const std::string suffix = "/threads:" + std::to_string(threads);
        printRatio(("64-byte new and delete, " + std::to_string(threads) +
                    (threads == 1 ? " thread" : " threads") + ", a text held against none")
                       .c_str(),
                   time("heap block/a text held" + suffix),
                   time("heap block/no text held" + suffix), 1.1);
    }
    // The heap takes a while, and a run of only some benchmarks is for looking at those.
    if (!chosen) printHeap(measureHeap());
    benchmark::Shutdown();
    return 0;
}
