// The simulator on its own, through the system calls that the library makes.

#include <dirent.h>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <gmock/gmock.h>

#include "simulator/Simulator.h"

namespace {

using namespace sim;
using namespace std::chrono_literals;
using testing::ElementsAre;

enum Way { kIn, kOut, kBoth };

Reply send(const Path& path, const Bytes& cdb, Way way, const Bytes& data = {},
           std::uint32_t addressError = 0) {
    static auto* const buffer = static_cast<std::uint8_t*>(mmap(
        nullptr, 4096, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_32BIT, -1, 0));
    Bytes bytes(656);
    putBytes(bytes, 4, storePath(path));
    putBytes(bytes, 56, {static_cast<std::uint8_t>(way), 3});
    putBytes(bytes, 60, cdb);
    putBytes(bytes, 72, {static_cast<std::uint8_t>(cdb.size()), 0, 60, 0, 16, 0, 0, 0, 1});
    put(bytes, le32(88), reinterpret_cast<std::uintptr_t>(buffer) + 656 + addressError);
    put(bytes, le32(92), data.size());
    append(bytes, data);
    std::ranges::copy(bytes, buffer);

    const int node = open("/dev/pelnor-0", O_RDWR);
    const int error = node < 0 || ioctl(node, 0xAAAA, buffer) != 0 ? errno : 0;
    close(node);
    std::copy_n(buffer, bytes.size(), bytes.begin());
    return {error, bytes[78], slice(bytes, 608, 16), slice(bytes, 656, data.size())};
}

Bytes readPage(const Path& path, std::uint8_t page, std::uint8_t portion = 0) {
    return send(path, {0x5A, 0, page, portion, 0, 0, 0, 8, 0, 0}, kIn, Bytes(2048)).data;
}

Bytes drainEventCodes() {
    const Bytes log =
        send({0, 0, 0}, {0x4D, 0, 0, 0, 0, 0, 0, 5, 0x84, 0, 0, 0}, kIn, Bytes(1412)).data;
    Bytes codes;
    for (int i = 0; i < log[0]; ++i) codes.push_back(log[4 + 88 * i + 68]);
    return codes;
}

class SimulatedController : public testing::Test {
protected:
    ~SimulatedController() override { removeAllControllers(); }

    Controller& controller = addController();
    const std::vector<Disk*> disks = controller.addDisks(3);
};

TEST_F(SimulatedController, HostsAreListedInTheOrderAddedAndHaveNodes) {
    addController({.host = 9});
    addController({.host = 4});
    std::string listing;
    DIR* folder = opendir("/proc/scsi/pelnor");
    while (const dirent* entry = readdir(folder)) listing += entry->d_name;
    closedir(folder);
    EXPECT_EQ(listing, "294...");

    struct stat node;
    ASSERT_EQ(stat("/dev/pelnor-2", &node), 0);
    EXPECT_EQ(node.st_mode, S_IFCHR | 0600u);
    EXPECT_EQ(node.st_rdev, makedev(240, 2));

    ASSERT_EQ(mknod("/dev/pelnor-7", S_IFCHR | 0600, makedev(240, 7)), 0);
    EXPECT_EQ(open("/dev/pelnor-7", O_RDWR), -1);
    EXPECT_EQ(errno, ENXIO);
}

TEST_F(SimulatedController, RefusesMalformedRequests) {
    const Bytes inquiry{0x12, 0, 0, 0, 36, 0};
    EXPECT_EQ(send({0, 0, 1}, inquiry, kIn, Bytes(36)).data[8], 'N');

    EXPECT_EQ(send({0, 0, 1}, inquiry, kIn, Bytes(36), 4).error, EFAULT);
    EXPECT_EQ(send({0, 0, 1}, {}, kIn).error, EINVAL);
    EXPECT_EQ(send({0, 0, 1}, inquiry, kOut, Bytes(36)).sense[12], 0x24);
    EXPECT_EQ(send({0, 0, 1}, {0x77, 0, 0, 0, 0, 0}, kIn).sense[12], 0x20);
    EXPECT_EQ(send({0, 0, 9}, inquiry, kIn, Bytes(36)).status, kNoDevice);
    EXPECT_EQ(send({0, 0, 0, 0, 1}, inquiry, kIn, Bytes(36)).status, kNoDevice);  // not on SAS
}

TEST_F(SimulatedController, AFaultHitsOnlyItsRequestAndLeavesItWithoutEffect) {
    controller.fail({.op = Op::Block, .nth = 2}, ioctlError(EIO));
    for (const Disk* disk : disks) send(disk->path(), {0xA0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, kOut);

    EXPECT_THAT(opsOf(controller.writes()), ElementsAre(Op::Block, Op::Block, Op::Block));
    EXPECT_THAT((std::array{disks[0]->blocked, disks[1]->blocked, disks[2]->blocked}),
                ElementsAre(true, false, true));
}

TEST_F(SimulatedController, LongListsComeInPortions) {
    controller.addDisks(31);

    EXPECT_EQ(readPage({0, 0}, 0, 0)[0], 36);
    EXPECT_EQ(readPage({0, 0}, 0, 1)[4 + 0x5C], 16);  // the ID of the first unit
    EXPECT_EQ(readPage({0, 0}, 0, 2)[0], 0);
    EXPECT_EQ(readPage({0, 0, 0, 0}, 1, 1)[4 + 1], 32);
}

TEST_F(SimulatedController, AMirrorLosesADiskAndRebuildsByTheClock) {
    sandbox::freezeClock();
    controller.capabilities.autoRebuild = true;
    const Array& mirror = controller.addArray(Level::Raid1, {disks[0], disks[1]}, {.blocks = 1000});
    controller.makeSpare(*disks[2]);

    controller.pull(*disks[1]);
    sandbox::advanceClock(25s);
    EXPECT_THAT(
        slice(readPage(mirror.path(), 0), 0, 24),
        ElementsAre(2, 0, 0, 0, 0xE8, 3, 0, 0, 250, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 0, 0, 3, 0));
    EXPECT_THAT(drainEventCodes(), ElementsAre(0x82, 0x27, 0x05, 0x10));

    sandbox::advanceClock(75s);
    EXPECT_THAT(drainEventCodes(), ElementsAre(0x11));
    EXPECT_EQ(mirror.status(), ArrayStatus::Optimal);
    EXPECT_EQ(mirror.members[1].disk, disks[2]);
}

TEST_F(SimulatedController, ARescanAssemblesWhatTheMetadataDescribes) {
    const Array& stripe = controller.addArray(Level::Raid0, {disks[2], disks[0]}, {.name = "Fast"});
    send(stripe.path(), {0xBB, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, kOut);
    ASSERT_EQ(disks[0]->role, Role::Free);

    send({0, 0}, {0xA2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, kOut);

    ASSERT_EQ(controller.arrays().size(), 1u);
    EXPECT_EQ(controller.arrays()[0]->name(), "Fast");
    EXPECT_EQ(controller.arrays()[0]->members[0].disk, disks[2]);
}

// What another host does behind a library's back: each leaves the disks as that host's own
// requests would.
TEST_F(SimulatedController, AnotherHostDeletesAndSwapsWithoutARequest) {
    constexpr std::size_t kSpareCount = 0x4A;
    Disk& fourth = controller.addDisk();
    Array& mirror = controller.addArray(Level::Raid1, {disks[0], disks[1]}, {.blocks = 1000});
    const Bytes withoutSpare = mirror.record, memberWithoutSpare = disks[0]->metadata;
    controller.makeSpare(*disks[2], &mirror);
    controller.makeSpare(fourth);
    EXPECT_EQ(mirror.record[kSpareCount], 1);

    controller.removeSpare(*disks[2]);
    EXPECT_EQ(mirror.record, withoutSpare);
    EXPECT_EQ(disks[0]->metadata, memberWithoutSpare);
    EXPECT_EQ(disks[2]->metadata, Bytes(kSectorSize));
    EXPECT_EQ(disks[2]->role, Role::Free);

    controller.makeSpare(*disks[2], &mirror);
    controller.removeArray(mirror);
    EXPECT_TRUE(controller.arrays().empty());
    for (const Disk* disk : {disks[0], disks[1], disks[2]}) {
        EXPECT_EQ(disk->role, Role::Free);
        EXPECT_EQ(disk->metadata, Bytes(kSectorSize));
    }
    EXPECT_EQ(fourth.role, Role::Spare) << "a global spare stays";
    EXPECT_THAT(drainEventCodes(), testing::IsEmpty());

    const SafteEnclosure& enclosure = controller.addSafte({disks[0], disks[1]});
    Disk& newcomer = controller.replaceDisk(*disks[1]);
    EXPECT_FALSE(disks[1]->present);
    EXPECT_EQ(controller.findDevice(0, 1), &newcomer);
    EXPECT_NE(newcomer.serial, disks[1]->serial);
    EXPECT_THAT(enclosure.slots, ElementsAre(disks[0], &newcomer)) << "it sits in the same slot";
    EXPECT_THAT(drainEventCodes(), ElementsAre(Event::kDeviceRemoved, Event::kDeviceAdded));
}

TEST_F(SimulatedController, AnEnclosureLightsTheSelectedSlotOfACurrentPage) {
    SesEnclosure& enclosure = controller.addSes(disks);
    Bytes page = slice(send(enclosure.path(), {0x1C, 1, 2, 0, 8, 0}, kIn, Bytes(8)).data, 0, 72);
    putBytes(page, 16, {0x80, 0, 2, 0, 0, 0, 2, 0});

    EXPECT_EQ(send(enclosure.path(), {0x1D, 0x10, 0, 0, 72, 0}, kOut, page).status, kGood);
    EXPECT_THAT(enclosure.identifiedSlots(), ElementsAre(1));

    ++enclosure.generation;
    EXPECT_EQ(send(enclosure.path(), {0x1D, 0x10, 0, 0, 72, 0}, kOut, page).status,
              kCheckCondition);
}

// The firmware follows a drive that moves: by its unit and in its array, not by the place that the
// records on the disks still name.
TEST_F(SimulatedController, DisksThatTradePlacesKeepTheirUnitsArraysAndRecords) {
    Array& mirror = controller.addArray(Level::Raid1, {disks[0], disks[1]}, {.blocks = 1000});
    const Bytes record = disks[1]->metadata;
    SesEnclosure& enclosure = controller.addSes({disks[1], disks[2]});
    drainEventCodes();

    controller.tradePlaces(*disks[1], *disks[2]);
    EXPECT_EQ(controller.findDevice(0, 2), disks[1]);
    EXPECT_EQ(controller.findDevice(0, 1), disks[2]);
    EXPECT_EQ(disks[1]->port, 2);
    EXPECT_EQ(mirror.members[1].disk, disks[1]);
    EXPECT_EQ(disks[1]->metadata, record);
    EXPECT_EQ(enclosure.slot(0).disk, disks[1]);
    EXPECT_THAT(drainEventCodes(), ElementsAre(Event::kMovedMember));

    controller.tradeSlots(*disks[1], *disks[2]);
    EXPECT_EQ(enclosure.slot(0).disk, disks[2]);
    EXPECT_EQ(enclosure.slot(1).disk, disks[1]);
    EXPECT_EQ(controller.findDevice(0, 2), disks[1]);
    EXPECT_THAT(drainEventCodes(), testing::IsEmpty());

    controller.interface = Interface::SataOnSas;  // each port is wired to one slot
    controller.tradePlaces(*disks[1], *disks[2]);
    EXPECT_EQ(disks[1]->port, 1);
    EXPECT_EQ(enclosure.slot(0).disk, disks[1]);
    EXPECT_EQ(enclosure.slot(1).disk, disks[2]);
}

}  // namespace
