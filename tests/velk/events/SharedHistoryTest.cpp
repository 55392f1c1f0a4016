// Every process of a user keeps one history of a controller's events, wherever it lies: the
// controller hands each event out once, to whichever process polls, so a process that kept a
// history apart would miss the others' events and number its own as theirs.

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>

#include "simulator/Sandbox.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/Files.h"
#include "tests/velk/events/EventTest.h"

using namespace testing;

namespace {

constexpr char kOwnFolder[] = "/var/lock/MebraVelk-0";
constexpr char kSafeFolder[] = "/run/MebraVelk";

/// One step of a story, taken in turn: a host process polls, taking in an event from its
/// controller (a mark) or none, or the test plants a name, or removes what it planted.
struct Step {
    char who;                ///< 'A', 'B' or 'C' a host; 'P' plants; 'R' removes the plant
    std::uint32_t mark = 0;  ///< 0 for a poll that takes in nothing
};

class SharedHistory : public EventTest {
protected:
    SharedHistory() { rebuild(); }

    static std::string turn(std::size_t step) { return "/var/log/step-" + std::to_string(step); }
    static std::string logOf(char who) { return std::string("/var/log/events-") + who; }

    /// Runs the story. Each host is a process of its own, forked before its first call; at the
    /// end each writes the whole event log that it sees.
    void tell(const std::vector<Step>& story, const std::function<void()>& plant,
              const std::function<void()>& unplant) {
        writeFile(turn(0));
        const auto takeTurns = [&](char me) {
            for (std::size_t i = 0; i < story.size(); ++i) {
                if (story[i].who != me) continue;
                ASSERT_TRUE(eventually([&] { return fileExists(turn(i)); }));
                act(story[i], plant, unplant);
                writeFile(turn(i + 1));
            }
        };
        std::vector<std::unique_ptr<ChildProcess>> hosts;
        for (const char host : {'A', 'B', 'C'}) {
            hosts.push_back(std::make_unique<ChildProcess>([&, host] {
                takeTurns(host);
                ASSERT_TRUE(eventually([&] { return fileExists(turn(story.size())); }));
                writeFile(logOf(host), poll());
            }));
        }
        takeTurns('P');
        takeTurns('R');
        for (const auto& host : hosts) EXPECT_TRUE(host->succeeds());
    }

    void act(const Step& step, const std::function<void()>& plant,
             const std::function<void()>& unplant) {
        if (step.who == 'P') return plant();
        if (step.who == 'R') return unplant();
        if (step.mark != 0) controller.queueEvent({.lba = step.mark});
        poll();
    }

    static void clear() {
        for (const char* name : {kStore, kOwnFolder, kSafeFolder}) {
            std::filesystem::remove_all(sim::sandbox::realPath(name));
        }
        for (std::size_t step = 0; step < 16; ++step)
            std::filesystem::remove(sim::sandbox::realPath(turn(step)));
    }
};

TEST_F(SharedHistory, EveryEventReachesEveryProcessOnceNumberedAlike) {
    const std::string store = sim::sandbox::realPath(kStore);
    const std::string ownFolder = sim::sandbox::realPath(kOwnFolder);
    const auto plantFolderOfOnesOwn = [&](const std::function<void()>& plant) {
        return [&, plant] {
            std::filesystem::create_directory(store);
            plant();
        };
    };
    std::vector<Plant> plants = plantsOfAnotherUser();
    plants.insert(plants.end(),
                  {
                      {"a folder of one's own that is a link", plantFolderOfOnesOwn([&] {
                           std::filesystem::create_directory_symlink(
                               sim::sandbox::realPath("/var/log"), ownFolder);
                       })},
                      {"a folder of one's own of another user", plantFolderOfOnesOwn([&] {
                           std::filesystem::create_directory(ownFolder);
                           chmod(ownFolder.c_str(), 0700);
                           ASSERT_EQ(chown(ownFolder.c_str(), geteuid() + 1, -1), 0);
                       })},
                      {"a folder of one's own open to all", plantFolderOfOnesOwn([&] {
                           std::filesystem::create_directory(ownFolder);
                           chmod(ownFolder.c_str(), 0777);
                       })},
                  });
    // What was planted goes, and the history that a host moved stays.
    const auto unplant = [&] {
        std::filesystem::remove_all(store);
        struct stat status {};
        if (lstat(ownFolder.c_str(), &status) == 0 &&
            (!S_ISDIR(status.st_mode) || status.st_uid != geteuid() || (status.st_mode & 077))) {
            std::filesystem::remove_all(ownFolder);
        }
    };
    const std::map<std::string, std::vector<Step>> stories = {
        {"planted before the first call",
         {{'P'}, {'A', 11}, {'B', 21}, {'A', 12}, {'B', 22}, {'C', 31}, {'A', 13}}},
        {"planted after it",
         {{'A'}, {'B'}, {'P'}, {'A', 11}, {'B', 21}, {'A', 12}, {'C', 31}, {'B', 22}}},
        {"removed after a move",
         {{'P'}, {'A', 11}, {'R'}, {'B', 21}, {'A', 12}, {'C', 31}, {'B', 22}}},
    };
    for (const auto& plant : plants) {
        for (const auto& [when, story] : stories) {
            SCOPED_TRACE(std::string(plant.why) + ", " + when);
            clear();
            writeFile("/var/log/elsewhere");
            tell(story, plant.plant, unplant);

            Numbers marks;
            for (const Step& step : story) {
                if (step.mark != 0) marks.push_back(step.mark);
            }
            const std::string log = readFile(logOf('A'));
            EXPECT_EQ(marksIn(log), marks);
            EXPECT_EQ(numbersIn(log), range(0, marks.size()));
            EXPECT_EQ(readFile(logOf('B')), log);
            EXPECT_EQ(readFile(logOf('C')), log);
            EXPECT_EQ(readFile("/var/log/elsewhere"), "") << "left alone";
        }
    }
    clear();
}

}  // namespace
