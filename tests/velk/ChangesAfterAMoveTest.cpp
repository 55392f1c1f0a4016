// Changes on a tree built before drives traded places. The firmware follows a drive that moves: its
// unit and its place in an array go with it. On SCSI and SATA controllers, though, a drive's record
// and partition table are reached by its port, which now leads to the other drive.

#include <functional>

#include "tests/velk/spares/SpareTest.h"

namespace {

using namespace testing;
using enum EnumRaidLevel;
using sim::Interface;

/// A mirror of d[0] and d[1], with d[3] as its spare, and another of d[6] and d[7]; d[2] is a
/// global spare, d[4] and d[5] are free.
class ChangesAfterAMove : public ChangeTest {
protected:
    explicit ChangesAfterAMove(Interface interface = Interface::Sata) {
        controller.interface = interface;
        controller.makeSpare(*d[2]);
        controller.makeSpare(*d[3], &mirror);
    }

    std::vector<sim::Bytes> records() const {
        std::vector<sim::Bytes> all;
        for (const sim::Disk* disk : d) all.push_back(disk->metadata);
        return all;
    }

    const Disks d = controller.addDisks(8, {.blocks = 0x200000});
    sim::Array& mirror = controller.addArray(sim::Level::Raid1, {d[0], d[1]},
                                             {.id = 0x11223344, .blocks = 0x1F0000});
    sim::Array& other = controller.addArray(sim::Level::Raid1, {d[6], d[7]});
};

class PortsMoved : public ChangesAfterAMove, public WithParamInterface<Interface> {
protected:
    PortsMoved() : ChangesAfterAMove(GetParam()) {}
};

// Each change would have read or written, through the port that the tree knows, another drive than
// the one it confirmed.
TEST_P(PortsMoved, AChangeRefusesADriveWhosePortNowReachesAnotherAndWritesNothing) {
    rebuild();
    const Addr global = addrOf(*d[2]), dedicated = addrOf(*d[3]), free = addrOf(*d[4]);
    const Addr array = addrOf(mirror), spareless = addrOf(other);
    const LogicalDriveSpec newMirror = specOf(Raid1, {d[4], d[5]});
    const LogicalDriveSpec single = specOf(SimpleVolume, {d[4]});

    const struct {
        const char* what;
        sim::Disk* traded[2];
        std::function<Ret()> call;
    } cases[] = {
        {"a global spare deleted after it traded with a member",
         {d[2], d[0]},
         [&] { return lib.deleteSpare(global); }},
        {"a mirror made after a free drive traded with a spare",
         {d[4], d[2]},
         [&] { return create(newMirror); }},
        {"a single drive made after two free drives traded",
         {d[4], d[5]},
         [&] { return create(single); }},
        {"a global spare made after two free drives traded",
         {d[4], d[5]},
         [&] { return lib.createGlobalSpare(free); }},
        {"a dedicated spare made after a free drive traded with a spare",
         {d[4], d[2]},
         [&] { return lib.createDedicatedSpare(free, {spareless}); }},
        {"a dedicated spare deleted after it traded with a free drive",
         {d[3], d[4]},
         [&] { return lib.deleteSpare(dedicated); }},
        {"a mirror renamed after its spare traded with a free drive",
         {d[3], d[4]},
         [&] { return lib.setLogicalDriveName(array, "Renamed"); }},
    };
    const std::vector<sim::Bytes> held = records();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        startAfresh();
        controller.tradePlaces(*c.traded[0], *c.traded[1]);

        EXPECT_THAT(c.call(), IsRefusal(6));
        EXPECT_THAT(written(), IsEmpty());
        EXPECT_EQ(records(), held);
        controller.tradePlaces(*c.traded[0], *c.traded[1]);
    }
}

// A true ID that comes back without data is no answer: read as ID 0, it would take the port of
// the drive that sits at ID 0 now for the spare's.
TEST_P(PortsMoved, AChangeRefusesWhereTheIDComesBackEmpty) {
    controller.tradePlaces(*d[2], *d[0]);
    rebuild();
    const Addr global = addrOf(*d[2]);
    controller.tradePlaces(*d[2], *d[3]);
    controller.alter({sim::Op::TrueId},
                     [](const sim::Request&, sim::Reply& reply) { reply.data.clear(); });
    const std::vector<sim::Bytes> held = records();

    EXPECT_THAT(lib.deleteSpare(global), IsRefusal(6));
    EXPECT_THAT(written(), IsEmpty());
    EXPECT_EQ(records(), held);
}

TEST_P(PortsMoved, APollPassesOverASpareThatMovedAndTakesTheNext) {
    controller.pull(*d[1]);
    rebuild();
    controller.tradePlaces(*d[3], *d[4]);
    const sim::Bytes dedicated = d[3]->metadata, free = d[4]->metadata;

    char* text = nullptr;
    ASSERT_THAT(lib.getEvents(controllerAddr, 0, &text), IsSuccess());
    lib.freeBuffer(text);

    EXPECT_EQ(mirror.members[1].disk, d[2]) << "the global spare, which stayed where it was";
    EXPECT_EQ(d[3]->role, sim::Role::Spare);
    EXPECT_EQ(d[3]->metadata, dedicated);
    EXPECT_EQ(d[4]->metadata, free);
    EXPECT_EQ(get(d[2]->metadata, sim::le32(kArrayID)), mirror.id());
}

// A host's own command may write: after a move it is refused rather than sent through the port to
// the drive that sits there now, and on a tree built after the move it reaches the drive it names.
TEST_P(PortsMoved, APassThroughGoesOnlyToTheDriveThatItsAddressNames) {
    rebuild();
    controller.tradePlaces(*d[4], *d[5]);
    SCSICommand inquiry;
    inquiry.initInquiry(0);
    EXPECT_THAT(lib.scsiPassThruCommand(addrOf(*d[4]), inquiry), IsRefusal(6));
    EXPECT_THAT(controller.requests(sim::Op::Inquiry), IsEmpty());

    rebuild();
    EXPECT_THAT(lib.scsiPassThruCommand(addrOf(*d[4]), inquiry), IsSuccess());
    EXPECT_EQ(controller.log.back().device, d[4]);
}

INSTANTIATE_TEST_SUITE_P(ScsiAndSata, PortsMoved, Values(Interface::Scsi, Interface::Sata),
                         [](const TestParamInfo<Interface>& info) {
                             return info.param == Interface::Scsi ? "Scsi" : "Sata";
                         });

class MovedOnSas : public ChangesAfterAMove {
protected:
    using Places = std::vector<Addr>;

    MovedOnSas() : ChangesAfterAMove(Interface::Sas) {}

    /// Where each drive is now: d[0] to d[7], then the three more.
    Places places() const {
        Places places;
        for (const Disks* disks : {&d, &more}) {
            for (const sim::Disk* disk : *disks) places.push_back(addrOf(*disk));
        }
        return places;
    }

    std::vector<sim::Bytes> allRecords() const {
        std::vector<sim::Bytes> all = records();
        for (const sim::Disk* disk : more) all.push_back(disk->metadata);
        return all;
    }

    static LogicalDriveSpec mirrorAt(const Addr& first, const Addr& second) {
        LogicalDriveSpec spec(Raid1, EnumStripeSize::KiB64, "Data");
        for (const Addr& member : {first, second}) {
            spec.addChunk(member.getChannelID(), member.getDeviceID(), 0, 1000, 0,
                          EnumChunkType::Data);
        }
        return spec;
    }

    const Disks more = controller.addDisks(3, {.blocks = 0x200000});
};

// Where a drive's port is its unit, the port follows the drive and proves nothing of its ID. But a
// record names drives by the tree's channel and ID: the controller would build a new array of the
// drives that now have those IDs, or describe a spare by another drive's place.
TEST_F(MovedOnSas, AChangeRefusesADriveListedAtAnotherPlaceAndSucceedsOnAFreshTree) {
    const auto role = [](const sim::Disk* disk) { return disk->role; };
    // Each case has drives of its own, for the call on the fresh tree changes them.
    const struct {
        const char* what;
        sim::Disk* traded[2];
        std::function<Ret(const Places&)> call;
        std::function<bool()> isDone;
    } cases[] = {
        {"a mirror made after two free drives traded IDs",
         {d[4], d[5]},
         [&](const Places& at) { return create(mirrorAt(at[4], at[5])); },
         [&] {
             return role(d[4]) == sim::Role::Member &&
                    controller.findArray(d[4]->arrayId)->members[1].disk == d[5];
         }},
        {"a global spare deleted after it traded IDs with a free drive",
         {d[2], more[2]},
         [&](const Places& at) { return lib.deleteSpare(at[2]); },
         [&] { return role(d[2]) == sim::Role::Free && d[2]->metadata == kZeros; }},
        {"a global spare made after two free drives traded IDs",
         {more[0], more[1]},
         [&](const Places& at) { return lib.createGlobalSpare(at[8]); },
         [&] {
             return role(more[0]) == sim::Role::Spare &&
                    get(more[0]->metadata, sim::le16(kEntry0 + kDevice)) ==
                        static_cast<std::uint64_t>(more[0]->id);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        startAfresh();
        const Places asBuilt = places();
        controller.tradePlaces(*c.traded[0], *c.traded[1]);
        const std::vector<sim::Bytes> held = allRecords();

        EXPECT_THAT(c.call(asBuilt), IsRefusal(6));
        EXPECT_THAT(written(), IsEmpty());
        EXPECT_EQ(allRecords(), held);

        rebuild();
        EXPECT_THAT(c.call(places()), IsSuccess());
        EXPECT_TRUE(c.isDone());
        EXPECT_THAT(controller.requests(Op::TrueId), IsEmpty());
    }
}

// A spare's record on a drive that the controller lists as free is left over, from a host that
// died in a change or an undo that failed: whatever spare it names, the change writes over it.
TEST_F(ChangesAfterAMove, ASparesRecordOnAFreeDriveIsALeftover) {
    rebuild();
    const struct {
        const char* whose;
        sim::Bytes record;
    } cases[] = {
        {"the global spare's", d[2]->metadata},
        {"the dedicated spare's", d[3]->metadata},
        {"a spare's that the controller no longer has",
         patched(d[2]->metadata, {{kArrayID, "88 77 66 55"}})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.whose);
        controller.clearFaults();
        if (d[4]->role == sim::Role::Spare) controller.removeSpare(*d[4]);
        d[4]->metadata = c.record;
        rebuild();

        EXPECT_THAT(lib.createGlobalSpare(addrOf(*d[4])), IsSuccess());
        EXPECT_EQ(d[4]->role, sim::Role::Spare);
        EXPECT_EQ(get(d[4]->metadata, sim::le32(kArrayID)), 0xFFFFFFFFu);
    }
}

TEST_F(ChangesAfterAMove, AGlobalSparesDeletionWipesOnlyASparesRecord) {
    d[2]->metadata = d[0]->metadata;
    const sim::Bytes held = d[2]->metadata;
    rebuild();

    EXPECT_THAT(lib.deleteSpare(addrOf(*d[2])), IsRefusal(6));
    EXPECT_THAT(written(), IsEmpty());
    EXPECT_EQ(d[2]->metadata, held);
    EXPECT_EQ(d[2]->role, sim::Role::Spare);
}

}  // namespace
