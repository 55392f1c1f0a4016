// What a fresh build shows after an operator has moved drives between ports and IDs: each drive
// once, where it is now, and each member under its array in its own place.

#include <optional>
#include <set>
#include <sstream>

#include "simulator/firmware/Record.h"
#include "tests/velk/VelkTest.h"

namespace {

using namespace sim;
using testing::ElementsAreArray;
using testing::SizeIs;

constexpr int kDisks = 10;

/// A mirror of disks 0 and 1 with disk 7 as its spare, a RAID 10 of disks 2 to 5, a global spare 6,
/// a free disk 8 and a configured single drive 9. Each disk has a size of its own.
class BuildAfterMoves : public VelkTest, public testing::WithParamInterface<Interface> {
protected:
    BuildAfterMoves() {
        controller.interface = GetParam();
        for (int i = 0; i < kDisks; ++i) {
            disks.push_back(&controller.addDisk(
                {.blocks = 140'000'000u + i * 1'000'000u, .sata = isSataOnSas()}));
        }
        mirror = &controller.addArray(Level::Raid1, {disks[0], disks[1]}, {.blocks = 1000});
        raid10 = &controller.addArray(Level::Raid10, {disks[2], disks[3], disks[4], disks[5]},
                                      {.blocks = 1000});
        controller.makeSpare(*disks[6]);
        controller.makeSpare(*disks[7], mirror);
        controller.makeSingle(*disks[9]);
    }

    bool isSataOnSas() const { return GetParam() == Interface::SataOnSas; }

    /// As a drive that cannot say where it is: its ID on the bus at `member`'s path cannot be had,
    /// or it has no identification page.
    void silence(const sim::Array& array, std::size_t member) {
        if (controller.isParallel()) {
            const Path path = array.path() / static_cast<std::uint8_t>(member);
            controller.fail({.op = Op::TrueId, .where = [=](const Request& r) {
                                 return loadPath(r.data, 0) == path;
                             }});
        } else {
            array.members[member].disk->vpdPages = {0x00, 0x80};
        }
    }

    /// Each drive of the document is the disk that has its channel and ID now, with that disk's
    /// size, and no disk is there twice. Answers how many are there.
    std::size_t expectEachDriveOnceWhereItIs() const {
        std::set<std::string> serials;
        for (const Element& channel : controllerElement().all("Channel")) {
            for (const Element& drive : channel.all("HardDrive")) {
                const auto* disk = dynamic_cast<const Disk*>(controller.findDevice(
                    std::stoi(channel["channelID"]), std::stoi(drive["deviceID"])));
                if (!disk) {
                    ADD_FAILURE() << "no disk has " << drive["deviceID"];
                    continue;
                }
                EXPECT_THAT(drive, Has("serialNumber=" + disk->serial +
                                       " size=" + std::to_string(disk->blocks)));
                EXPECT_TRUE(serials.insert(disk->serial).second) << disk->serial << " twice";
            }
        }
        return serials.size();
    }

    /// Its chunks name the drives of its members in their order, and each of those drives has its
    /// member's path.
    void expectMembersInPlace(const sim::Array& array) const {
        std::vector<std::string> ids;
        for (std::size_t i = 0; i < array.members.size(); ++i) {
            const Disk& disk = *array.members[i].disk;
            ids.push_back(std::to_string(disk.id));
            EXPECT_THAT(elementOf(disk), Has("state=1 LDPath=" + pathText(array.path(), i)));
        }
        EXPECT_THAT(elementOf(array).valuesOf("Chunk", "deviceID"), ElementsAreArray(ids));
        EXPECT_THAT(elementOf(array), Has("hasMissingMembers=false"));
    }

    static std::string pathText(const Path& array, std::size_t member) {
        std::ostringstream text;
        text << std::hex;
        for (const int element : array) text << element;
        text << member;
        return text.str();
    }

    std::vector<Disk*> disks;
    sim::Array* mirror = nullptr;
    sim::Array* raid10 = nullptr;
};

TEST_P(BuildAfterMoves, ShowEachDriveOnceWhereItIsNowAndEachMemberInItsPlace) {
    const struct {
        const char* why;
        int a, b;
    } moves[] = {
        {"a member and a free drive", 1, 8},
        {"a member and a global spare", 0, 6},
        {"a member and its array's spare", 1, 7},
        {"a member and a configured single drive", 4, 9},
        {"the two members of a mirror", 0, 1},
        {"members of two arrays", 1, 3},
        {"members of the two groups of a RAID 10", 2, 5},
        {"a spare and a free drive", 6, 8},
    };
    rebuild();
    for (const auto& move : moves) {
        SCOPED_TRACE(move.why);
        controller.tradePlaces(*disks[move.a], *disks[move.b]);
        rebuild();

        EXPECT_EQ(expectEachDriveOnceWhereItIs(), kDisks);
        expectMembersInPlace(*mirror);
        expectMembersInPlace(*raid10);
        EXPECT_THAT(elementOf(*disks[6]), Has("state=4 arrayUniqueID=4294967295"));
        EXPECT_THAT(elementOf(*disks[7]),
                    Has("state=4 arrayUniqueID=" + std::to_string(mirror->id())));
        EXPECT_THAT(elementOf(*disks[8]), Has("state=0"));
        EXPECT_THAT(elementOfSingle(*disks[9]).only("Chunk"),
                    Has("deviceID=" + std::to_string(disks[9]->id)));
        controller.tradePlaces(*disks[move.a], *disks[move.b]);
    }
}

TEST_P(BuildAfterMoves, LetAChangeAfterAFreshBuildReachTheDriveThatItNames) {
    controller.tradePlaces(*disks[1], *disks[8]);
    rebuild();
    EXPECT_THAT(lib.createGlobalSpare(addrOf(*disks[8])), IsSuccess());
    EXPECT_TRUE(record::isSigned(disks[8]->metadata));
    EXPECT_TRUE(record::isMemberOf(disks[1]->metadata, mirror->id()));

    rebuild();
    EXPECT_THAT(elementOf(*disks[8]), Has("state=4"));
    expectMembersInPlace(*mirror);
}

// A drive that cannot say where it is may be found where the record says, if it is still there; a
// drive that is there and is not the member, or that the controller lists as a unit of its own, is
// not taken for it.
TEST_P(BuildAfterMoves, LookForAMemberWhereItsRecordSaysOnlyWhenTheDriveSaysNothing) {
    const struct {
        const char* why;
        std::optional<std::pair<int, int>> move;
        std::vector<std::size_t> silent;  ///< members of the mirror
        bool recordNamesNoDrive;
        int missing;
        /// On SAS a member's path reaches the member wherever it is, so two members that traded
        /// places and say nothing are shown where the record says, each once.
        bool onParallelBusOnly = false;
    } cases[] = {
        {"the drive says where it is", std::nullopt, {}, true, 0},
        {"it is where the record says", std::nullopt, {0}, false, 0},
        {"the record names no drive", std::nullopt, {1}, true, 1},
        {"a free drive is where the record says", std::pair(1, 8), {1}, false, 1},
        {"a spare is where the record says", std::pair(1, 6), {1}, false, 1},
        {"the two members traded places", std::pair(0, 1), {0, 1}, false, 2, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        if (c.onParallelBusOnly && !controller.isParallel()) continue;
        controller.clearFaults();
        for (Disk* disk : disks) disk->vpdPages = {0x00, 0x80, 0x83};
        if (c.move) controller.tradePlaces(*disks[c.move->first], *disks[c.move->second]);
        for (const std::size_t member : c.silent) silence(*mirror, member);
        if (c.recordNamesNoDrive) {
            falsify({Op::ArrayMetadata, nullptr, mirror}, record::kDeviceId.at(record::entry(1)),
                    99);
        }
        rebuild();

        EXPECT_EQ(expectEachDriveOnceWhereItIs(), kDisks - c.missing);
        EXPECT_THAT(elementOf(*mirror),
                    Has("numMissingMembers=" + std::to_string(c.missing) +
                        " hasMissingMembers=" + (c.missing ? "true" : "false")));
        EXPECT_THAT(elementOf(*mirror).all("Chunk"), SizeIs(2 - c.missing));
        if (c.missing == 0) expectMembersInPlace(*mirror);
        expectMembersInPlace(*raid10);
        if (c.move) controller.tradePlaces(*disks[c.move->first], *disks[c.move->second]);
    }
}

// A member found where its record says holds the array's first sectors as well as one that said
// where it is.
TEST_P(BuildAfterMoves, TakeAnArraysPartitionsFromMembersFoundWhereTheRecordSays) {
    disks[0]->partition();
    disks[1]->partition();
    silence(*mirror, 0);
    silence(*mirror, 1);
    rebuild();
    expectMembersInPlace(*mirror);
    EXPECT_THAT(elementOf(*mirror), Has("OSPartition=true hasPartition=1"));
}

// The entries of an array's record keep the places that its members had when it was written; after
// two members traded places, each still gets the record with its own index in the array.
TEST_P(BuildAfterMoves, LetASpareOperationWriteEachMemberItsOwnIndexAfterMembersTradedPlaces) {
    controller.removeSpare(*disks[7]);
    controller.tradePlaces(*disks[0], *disks[1]);
    rebuild();
    const auto expectIndexes = [&] {
        for (std::uint16_t index : {0, 1}) {
            EXPECT_EQ(get(mirror->members[index].disk->metadata, record::kMemberIndex), index);
        }
    };

    EXPECT_THAT(lib.createDedicatedSpare(addrOf(*disks[8]), {addrOf(*mirror)}), IsSuccess());
    expectIndexes();
    rebuild();
    EXPECT_THAT(lib.deleteSpare(addrOf(*disks[8])), IsSuccess());
    expectIndexes();
    EXPECT_EQ(disks[8]->role, Role::Free);
}

INSTANTIATE_TEST_SUITE_P(, BuildAfterMoves,
                         testing::Values(Interface::Scsi, Interface::Sata, Interface::Sas,
                                         Interface::SataOnSas),
                         [](const testing::TestParamInfo<Interface>& info) {
                             switch (info.param) {
                                 case Interface::Scsi: return "Scsi";
                                 case Interface::Sata: return "Sata";
                                 case Interface::Sas: return "Sas";
                                 default: return "SataOnSas";
                             }
                         });

}  // namespace
