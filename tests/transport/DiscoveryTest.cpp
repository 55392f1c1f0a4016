#include <filesystem>
#include <fstream>

#include <gmock/gmock.h>

#include "simulator/Simulator.h"
#include "transport/LinuxVelkConfigBuilder.h"

namespace {

using Builder = LinuxVelkConfigBuilder;
using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::IsEmpty;

std::vector<std::string> table() {
    std::vector<std::string> rows;
    for (const VELK_NODE& node : Builder::VelkNodes) {
        std::ostringstream row;
        row << node.adapterID << ' ' << node.driverName << ' ' << node.nodeName << ' '
            << node.majorNumber << ':' << node.minorNumber << " host " << node.scsiNumber;
        rows.push_back(row.str());
    }
    return rows;
}

struct Discovery : testing::Test {
    ~Discovery() override { sim::removeAllControllers(); }
};

TEST_F(Discovery, NumbersControllersByDriverAndThenInListingOrder) {
    sim::addController({.driver = "ristom", .host = 1, .major = 250});
    sim::addController({.driver = "kastro", .host = 9, .major = 251});
    sim::addController({.driver = "kastro", .host = 3, .major = 251});
    sim::addController({.driver = "KASTRO", .host = 4, .major = 252});

    EXPECT_EQ(Builder::findControllers(true), 4);
    EXPECT_THAT(
        table(),
        ElementsAre("0 KASTRO /dev/KASTRO-0 252:0 host 4", "1 kastro /dev/kastro-0 251:0 host 9",
                    "2 kastro /dev/kastro-1 251:1 host 3", "3 ristom /dev/ristom-0 250:0 host 1"));
}

TEST_F(Discovery, OnlyABuildChangesTheTable) {
    EXPECT_EQ(Builder::findControllers(true), 0);
    sim::Controller& first = sim::addController({.driver = "pelnor"});
    sim::addController({.driver = "gorlun", .host = 7, .major = 254});
    EXPECT_EQ(Builder::getControllerCount(), 2);
    EXPECT_THAT(table(), IsEmpty());

    Builder::findControllers(true);
    VELK_NODE node;
    ASSERT_TRUE(Builder::getNodeForAdapterID(1, &node));
    EXPECT_STREQ(node.nodeName, "/dev/gorlun-0");

    sim::removeController(first);
    Builder::findControllers(true);
    EXPECT_THAT(table(), ElementsAre("0 gorlun /dev/gorlun-0 254:0 host 7"));
    for (const int unknown : {1, -1, 0x10000}) {
        EXPECT_FALSE(Builder::getNodeForAdapterID(unknown, &node)) << unknown;
        EXPECT_STREQ(node.nodeName, "");
    }
}

TEST_F(Discovery, AHostNeedsANumberTheBrandAndAMajorNumber) {
    const struct {
        std::string name, text;
        int found;
    } cases[] = {
        {"5", "A Korrid driver\nMajor: 254\n", 1},
        {"5", "Major:0\n" + std::string(600, '-') + "Korrid", 1},
        {"5", "Another driver\nMajor:254\n", 0},
        {"5", "Korrid\nThe Major:254\n", 0},
        {"5", "Korrid\nMajor:-1\n", 0},
        {"5", "Korrid\n", 0},
        {"-5", "Korrid\nMajor:254\n", 0},
        {"abc", "Korrid\nMajor:254\n", 0},
    };
    const std::filesystem::path folder = sim::sandbox::realPath("/proc/scsi/mibbel");
    std::filesystem::create_directories(folder);
    for (const auto& c : cases) {
        std::ofstream(folder / c.name) << c.text;
        EXPECT_EQ(Builder::getControllerCount(), c.found) << c.name << ": " << c.text;
        std::filesystem::remove(folder / c.name);
    }
}

TEST(ThreadSleep, RoundsUpToWholeSeconds) {
    sim::sandbox::skipSleeps();
    const std::pair<std::uint32_t, std::chrono::seconds> cases[] = {
        {0, 0s}, {1, 1s}, {1000, 1s}, {1001, 2s}, {UINT32_MAX, 4294968s}};
    for (const auto& [milliseconds, slept] : cases) {
        const auto before = sim::sandbox::skippedSleep();
        Builder::threadSleep(milliseconds);
        EXPECT_EQ(sim::sandbox::skippedSleep() - before, slept) << milliseconds;
    }
}

}  // namespace
