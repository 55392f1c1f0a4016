// Many threads of many processes on one machine, as a host's worker threads and several hosts call
// the library at once. The processes share the machine's semaphore, lock files and event stores;
// each has a copy of the simulated hardware, and so takes in only the events queued in its copy.

#include <algorithm>
#include <array>
#include <atomic>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "RaidLib/JavaInterface/Lifecycle.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/Files.h"
#include "tests/velk/events/EventTest.h"

using namespace std::chrono_literals;
using namespace testing;

namespace {

constexpr int kProcesses = 4, kThreads = 8;
/// Each round a thread builds, counts and reads the tree, and polls in both forms.
constexpr int kRounds = 6;
constexpr std::uint32_t kControllers = 2;
constexpr int kEventsPerThread = 3;
constexpr std::uint32_t kEvents = kProcesses * kThreads * kEventsPerThread;
/// The store keeps the newest 99, so with no more than that none is pushed out.
constexpr std::uint32_t kEventsPerController = kEvents / kControllers;
static_assert(kEvents % kControllers == 0 && kEventsPerController <= 99);

/// Well beyond the slowest run under the sanitizers, and short of CTest's own limit.
constexpr auto kWatchdog = 150s;

/// An event's block address tells which process and thread queued it; the even ones go to the
/// first controller, the odd ones to the second.
std::uint32_t markOf(int process, int thread, int nth) {
    return (process * kThreads + thread) * kEventsPerThread + nth;
}

std::uint32_t controllerOf(std::uint32_t mark) { return mark % kControllers; }

constexpr char kTrace[] = "/var/log/krtrace.txt";

/// The first line of the trace that another thread or process cut into, or "" if none is.
std::string brokenLineIn(const std::string& trace) {
    const std::regex whole(R"((\d\d:){2}\d\d\.\d{3} .{8}: .*|\w{3} \d\d\w{3}\d{4} \(tz=-?\d+\))");
    std::istringstream lines(trace);
    for (std::string line; std::getline(lines, line);) {
        if (!std::regex_match(line, whole)) return line;
    }
    return "";
}

std::string doneFile(int process) { return "/var/lock/done-" + std::to_string(process); }

/// What one thread saw. The process's main thread judges it, so that the checks stay out of the
/// threads that are being checked.
struct Tally {
    MebraLib* lib = nullptr;
    std::vector<std::string> faults;
    std::array<std::vector<std::string>, kControllers> logs;
    /// The numbers of the events handed out in collections.
    std::array<std::vector<std::uint32_t>, kControllers> collected;
};

/// One thread's calls on the library object that its process shares.
class Caller {
public:
    Caller(const std::string& reference, std::atomic<bool>& built, int process, int thread,
           Tally& tally)
        : reference_(reference), built_(built), process_(process), thread_(thread), tally_(tally) {}

    void run() {
        // As a C++ host's threads do, which all start by asking for the one library object.
        tally_.lib = GetMebraVelk("stress");
        if (!tally_.lib) return fault("no library object");
        lib_ = static_cast<VelkLib*>(tally_.lib);
        for (int round = 0; round < kRounds; ++round) {
            // Each thread starts at another call, so that all kinds meet.
            for (int call = 0; call < 4; ++call) {
                const std::uint32_t adapterID = (thread_ + round) % kControllers;
                switch ((thread_ + call) % 4) {
                    case 0: build(); break;
                    case 1: count(); break;
                    case 2: pollLog(); break;
                    case 3: pollCollection(adapterID); break;
                }
            }
        }
    }

private:
    void build() {
        char* text = nullptr;
        const Ret ret = lib_->getSystemConfig(&text);
        if (failed(ret) || !text) {
            fault("a build failed");
        } else if (text != reference_) {
            fault("a build gave another document");
        }
        lib_->freeBuffer(text);
        built_ = true;
    }

    void count() {
        const bool treeBefore = built_;
        unsigned long count = 0;
        const Ret counted = lib_->getControllerCount(count);
        if (succeeded(counted) ? count != kControllers : treeBefore || counted.getReturn() != -2) {
            fault("the controllers were miscounted");
        }
        const unsigned long adapters = lib_->getNumAdapters();
        if (adapters != kControllers && (treeBefore || adapters != 0)) {
            fault("the tree had another number of controllers");
        }
        if (treeBefore && (!lib_->getAdapter(0) || !lib_->getAdapter(1))) {
            fault("a controller was lost");
        }
        if (lib_->getAdapter(kControllers)) fault("a controller too many");

        char* text = nullptr;
        const Ret ret = lib_->getCachedSystemConfig(&text);
        if (failed(ret) || !text || text != reference_) fault("the tree gave another document");
        lib_->freeBuffer(text);
    }

    /// Queues one of the thread's events, if some are left, and polls its controller.
    void pollLog() {
        const std::uint32_t mark = markOf(process_, thread_, queued_);
        const std::uint32_t adapterID = controllerOf(mark);
        if (queued_ < kEventsPerThread) {
            sim::controllers()[adapterID]->queueEvent({.lba = mark});
            ++queued_;
        }

        const bool treeBefore = built_;
        char* text = nullptr;
        const Ret ret = lib_->getEvents(Addr(adapterID), 0, &text);
        if (succeeded(ret) && text) {
            tally_.logs[adapterID].emplace_back(text);
        } else if (treeBefore || ret.getReturn() != -2) {
            fault("an event poll failed");
        }
        lib_->freeBuffer(text);
    }

    void pollCollection(std::uint32_t adapterID) {
        const bool treeBefore = built_;
        MebraEventCollection events(0, 8, 0);
        const Ret ret = lib_->getEvents(Addr(adapterID), events);
        if (failed(ret) && (treeBefore || ret.getReturn() != -2)) fault("a collection failed");
        for (const MebraEvent& event : events) {
            tally_.collected[adapterID].push_back(event.eventNumber);
        }
    }

    void fault(const char* what) {
        tally_.faults.push_back(std::string(what) + " in process " + std::to_string(process_) +
                                ", thread " + std::to_string(thread_));
    }

    VelkLib* lib_ = nullptr;
    const std::string& reference_;
    std::atomic<bool>& built_;
    const int process_, thread_;
    Tally& tally_;
    int queued_ = 0;
};

class Stress : public EventTest {
protected:
    Stress() {
        // The trace and the events log take lines from every thread of every process.
        writeFile(kTrace);
        writeFile("/var/log/krevents.txt");
        for (sim::Controller* each : sim::controllers()) {
            const std::vector<sim::Disk*> disks = each->addDisks(4);
            each->addArray(sim::Level::Raid1, {disks[0], disks[1]});
            each->makeSpare(*disks[2]);
        }
        char* text = nullptr;
        EXPECT_THAT(lib.getSystemConfig(&text), IsSuccess());
        reference = text ? text : "";
        lib.freeBuffer(text);
    }

    /// A process of its own, which loads the library and starts its threads.
    void runProcess(int process) {
        for (sim::Controller* each : sim::controllers()) each->logging = false;
        std::atomic<bool> built = false;
        std::array<Tally, kThreads> tallies;
        {
            std::vector<std::jthread> threads;
            for (int thread = 0; thread < kThreads; ++thread) {
                threads.emplace_back([&, thread] {
                    Caller(reference, built, process, thread, tallies[thread]).run();
                });
            }
        }

        VelkLib& shared = *static_cast<VelkLib*>(GetMebraVelk("stress"));
        for (const Tally& tally : tallies) {
            ASSERT_EQ(tally.lib, &shared) << "a second library object";
        }

        // Takes in what is left, and waits until the others have too, so that the last
        // collection hands out every event that the machine has seen.
        for (std::uint32_t id = 0; id < kControllers; ++id) {
            while (!sim::controllers()[id]->events.empty()) {
                char* text = nullptr;
                ASSERT_THAT(shared.getEvents(Addr(id), 0, &text), IsSuccess());
                shared.freeBuffer(text);
            }
        }
        writeFile(doneFile(process));
        for (int other = 0; other < kProcesses; ++other) {
            while (!fileExists(doneFile(other))) {
                // The watchdog ends this process if another never gets here.
                std::this_thread::sleep_for(1ms);
            }
        }

        for (std::uint32_t id = 0; id < kControllers; ++id) {
            SCOPED_TRACE("controller " + std::to_string(id));
            MebraEventCollection last(0, 8, 0);
            EXPECT_THAT(shared.getEvents(Addr(id), last), IsSuccess());
            Numbers collected;
            for (const Tally& tally : tallies) {
                for (const std::string& log : tally.logs[id]) {
                    const Numbers numbers = numbersIn(log);
                    ASSERT_EQ(numbers, range(0, numbers.size())) << "a log skips or repeats";
                }
                std::ranges::copy(tally.collected[id], std::back_inserter(collected));
            }
            for (const MebraEvent& event : last) collected.push_back(event.eventNumber);
            std::ranges::sort(collected);
            EXPECT_EQ(collected, range(0, kEventsPerController))
                << "the collections lost or repeated an event";
        }
        for (const Tally& tally : tallies) EXPECT_THAT(tally.faults, IsEmpty());
    }

    sim::Controller& second = sim::addController();
    std::string reference;
};

TEST_F(Stress, ThreadsOfProcessesBuildCountAndPollAtOnce) {
    const Element document = Element::parse(reference);
    ASSERT_THAT(document.all("Controller"), SizeIs(kControllers));
    ASSERT_THAT(document.all("LogicalDrive"), SizeIs(kControllers));

    std::vector<std::unique_ptr<ChildProcess>> processes;
    for (int process = 0; process < kProcesses; ++process) {
        processes.push_back(std::make_unique<ChildProcess>([=, this] { runProcess(process); }));
    }
    const auto deadline = std::chrono::steady_clock::now() + kWatchdog;
    for (int process = 0; process < kProcesses; ++process) {
        EXPECT_TRUE(processes[process]->succeedsBy(deadline))
            << "process " << process << " failed, crashed or hung";
    }

    const std::string trace = readFile(kTrace);
    EXPECT_THAT(trace, Not(IsEmpty()));
    EXPECT_EQ(brokenLineIn(trace), "");
    EXPECT_EQ(sim::sandbox::semaphoreValue(), 1);
    EXPECT_EQ(sim::sandbox::semaphoreWaiters(), 0);
    for (std::uint32_t id = 0; id < kControllers; ++id) {
        SCOPED_TRACE("controller " + std::to_string(id));
        const std::string log = poll(0, id);
        EXPECT_EQ(numbersIn(log), range(0, kEventsPerController));
        Numbers marks;
        for (std::uint32_t mark = id; mark < kEvents; mark += kControllers) marks.push_back(mark);
        EXPECT_THAT(marksIn(log), UnorderedElementsAreArray(marks));
    }
}

}  // namespace
