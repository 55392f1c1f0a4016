/*
 * Creates logical drives on a simulated controller and checks which requests reach it, in what
 * order and with what bytes, and what is left on the disks after a refusal or a failure. A test
 * sets up disks and capabilities, calls rebuild() or startAfresh(), and hands a spec from specOf()
 * to create(). It then compares the returned code, the requests from sent() or written(), and the
 * state of the simulated disks and arrays. Several expectations index the controller's log by
 * position, so they hold only while the order of requests stays as it is.
 */
#include <cstdlib>

#include "tests/velk/ChangeTest.h"
#include "velk/changes/ArrayID.h"

namespace {

using namespace sim;
using namespace testing;
using enum EnumRaidLevel;

// The first block count that no longer fits in 32 bits. The limits below are built from it so that
// they miss or hit the boundary by a single block.
constexpr std::uint64_t k2To32 = 1ull << 32;

class Creation : public ChangeTest {
protected:
    // Passes only if the API code matches and nothing was written as well, so a check that came
    // too late, after a drive had been blocked, would fail here too.
    void expectRefused(const char* why, const LogicalDriveSpec& spec, int apiCode) {
        SCOPED_TRACE(why);
        EXPECT_THAT(create(spec), IsRefusal(apiCode));
        EXPECT_THAT(written(), IsEmpty());
    }

    // Set up after the base class, so the controller exists, and before any disk that a test adds.
    // These six therefore have the IDs 0 to 5 on channel 0, which lets a chunk below name d[1] as
    // device 1.
    Disks d = controller.addDisks(6);
};

TEST_F(Creation, WritesEachMemberItsRecordAndThenDefinesTheArray) {
    Disk& far = controller.addDisk({.channel = 1, .id = 9});
    rebuild();
    // Each member gives 0x01020304 blocks from block 0x40, so its last block is 0x40 + 0x01020304
    // - 1 = 0x01020343 and the two together hold 0x02040608. These three numbers return in
    // little-endian order in the record and in the definition.
    LogicalDriveSpec spec = specOf(Raid0, {d[2], &far}, 0x01020304, 0x40);
    // Twenty characters do not fit the 16-byte name field: 15 are kept and a zero ends them.
    spec.setName("Twenty characters...");
    spec.setInitMethod(EnumInitMethod::Alternate);
    spec.setPriority(EnumPriorityLevel::High);

    ASSERT_THAT(create(spec), IsSuccess());

    // The controller's units, then each member's record and partition table, before any write.
    ASSERT_THAT(sent(),
                ElementsAre(Op::Capabilities, Op::Configuration, Op::ReadMetadata, Op::Read,
                            Op::ReadMetadata, Op::Read, Op::Block, Op::Block, Op::WriteMetadata,
                            Op::WriteMetadata, Op::DefineLogicalDevice, Op::DefineArray,
                            Op::SetCache, Op::Block, Op::Initialise, Op::SetPriority));
    const sim::Array& array = *controller.arrays().at(0);

    // The name starts at 0x14, the ID at 0x24, the total of blocks at 0x2C and the member's own
    // index at 0x3C. The member entries start at 0x5C and take 20 bytes each. An entry holds
    // start, length, start and last block in its first 16 bytes and ends with channel and ID, here
    // 0 and 2, then 1 and 9.
    Bytes record =
        hex("51 55 4F 52 56 45 58 20 41 52 52 41 59 00 00 00  01 01 00 00 "  // QUORVEX ARRAY
            "54 77 65 6E 74 79 20 63 68 61 72 61 63 74 65 00 "               // Twenty characte
            "EE EE EE EE  78 56 34 12  08 06 04 02 "                         // ID, time, blocks
            "00 00 00 00  00 00 00 00  00 00 00 00 "
            "00 00  02 00  FF 00  3F 00  00 00  80 00  00 00 00 40 "  // index, members ... priority
            "00 00 00 00  00 00 00 00  80 00  00 00  00 00 00 00 "
            "00 00 00 00  04 03 02 01  40 00 00 00  43 03 02 01  00 00 02 00 "
            "00 00 00 00  04 03 02 01  40 00 00 00  43 03 02 01  01 00 09 00");
    // The ID is drawn anew for each array, so the EE bytes are replaced by the one the controller
    // was given.
    put(record, le32(0x24), array.id());
    EXPECT_EQ(d[2]->metadata, slice(record, 0, 512));
    // Entry 10 of the log is DefineLogicalDevice. It goes to the first member and carries the
    // start of that member's record, so record and definition cannot disagree.
    EXPECT_EQ(controller.log[10].data, slice(record, 0, 232));
    EXPECT_EQ(controller.log[10].device, d[2]);
    // The two members' records differ in the index alone.
    put(record, le16(0x3C), 1);
    EXPECT_EQ(far.metadata, slice(record, 0, 512));

    // DefineArray names the same extent twice, at 56 and at 116, as first and last block: 0x40 and
    // 0x01020343.
    Bytes definition(304);
    putBytes(definition, 0, hex("02 00 00 00  03 00 00 00  00 00 03"));
    putBytes(definition, 56, hex("40 00 00 00  43 03 02 01  03 00 00 00  00 00 07"));
    putBytes(definition, 116, hex("40 00 00 00  43 03 02 01"));
    EXPECT_EQ(controller.log[11].data, definition);

    EXPECT_EQ(controller.log[14].cdb[2], 1);
    EXPECT_EQ(array.cacheMode, 1);
    EXPECT_EQ(array.priority, 0x40);
    EXPECT_TRUE(array.blocked);
}

TEST_F(Creation, RecordsTheShapeOfEachLevel) {
    // Both limits must allow six, or the Raid10 case with six members would be refused.
    controller.capabilities.memberSlots = controller.capabilities.maxRaid10Members = 6;
    const struct {
        EnumRaidLevel level;
        int members;
        EnumPriorityLevel priority;
        // Read in this order from 0x2C, 0x46, 0x54, 0x56 and 0x4B. Each member gives 1000 blocks:
        // Raid0 adds up all three to 3000, while Raid10 counts half its members, so four give
        // 2000. A stripe of 32 KiB is 64 blocks of 512 bytes. Raid1 and the simple volume record 0
        // and 2 instead, whatever stripe size the spec asks for. A priority outside the
        // enumeration, here 7, is recorded as 16, like Medium.
        std::vector<std::uint64_t> blocksStripesTypePriority;
    } cases[] = {
        {Raid0, 3, EnumPriorityLevel::Low, {3000, 64, 64, 0, 8}},
        {Raid1, 2, EnumPriorityLevel::Medium, {1000, 0, 2, 1, 16}},
        {Raid10, 4, EnumPriorityLevel{7}, {2000, 64, 64, 1, 16}},
        {Raid10, 6, EnumPriorityLevel::Low, {3000, 64, 64, 1, 8}},
        {SimpleVolume, 1, EnumPriorityLevel::Low, {1000, 0, 2, 0, 8}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.members);
        // Every round needs fresh disks, since those of the round before are now members of an
        // array.
        const Disks members = controller.addDisks(c.members);
        rebuild();
        LogicalDriveSpec spec = specOf(c.level, members);
        spec.setStripeSize(EnumStripeSize::KiB32);
        spec.setPriority(c.priority);

        ASSERT_THAT(create(spec), IsSuccess());
        const Bytes& r = members.back()->metadata;
        EXPECT_EQ((std::vector{get(r, le32(0x2C)), get(r, le16(0x46)), get(r, le16(0x54)),
                               get(r, le16(0x56)), get(r, u8(0x4B))}),
                  c.blocksStripesTypePriority);
    }
}

TEST_F(Creation, BlocksByLogicalPathAndWritesByPhysicalPath) {
    controller.interface = Interface::Scsi;
    rebuild();
    ASSERT_THAT(create(specOf(SimpleVolume, {d[3]})), IsSuccess());

    std::vector<Path> paths;
    for (const Request& request : controller.writes()) paths.push_back(request.path);
    // The record alone is written by the physical path, where d[3] has its own ID 3. Blocking,
    // configuring and caching take the logical path, where the same drive is 4.
    EXPECT_THAT(written(),
                ElementsAre(Op::Block, Op::WriteMetadata, Op::ConfigureSingle, Op::SetCache));
    EXPECT_THAT(paths,
                ElementsAre(Path{0, 0, 4}, Path{0, 0, 0, 0, 3}, Path{0, 0, 4}, Path{0, 0, 4}));
}

TEST_F(Creation, SendsNoSettingThatWasNotAskedForOrCannotBeMade) {
    const Ops bare{Op::Block, Op::WriteMetadata, Op::ConfigureSingle};
    rebuild();
    LogicalDriveSpec spec = specOf(SimpleVolume, {d[0]});
    // Cache mode 3 and initialisation method 3 lead to no request at all, and the creation still
    // succeeds.
    spec.setWriteCacheMode(EnumLogicalDriveCacheMode{3});
    spec.setInitMethod(EnumInitMethod{3});
    EXPECT_THAT(create(spec), IsSuccess());
    EXPECT_EQ(written(), bare);

    // The spec now has its default cache mode, which led to a SetCache in the test above. Without
    // the capability that request must be missing.
    controller.capabilities.cacheSettings = false;
    rebuild();
    EXPECT_THAT(create(specOf(SimpleVolume, {d[1]})), IsSuccess());
    EXPECT_EQ(written(), bare);
}

TEST_F(Creation, RefusesWhatTheControllerCannotDoWithoutWriting) {
    controller.capabilities.raidLevels = Capabilities::kRaid0 | Capabilities::kRaid10;
    // With 20 allowed by the level, the refusal of six members further down can come only from the
    // slots in the record.
    controller.capabilities.maxRaid0Members = controller.capabilities.maxRaid10Members = 20;
    controller.capabilities.maxSingles = 1;
    // Uses up the one single drive that maxSingles allows.
    controller.makeSingle(controller.addDisk());
    rebuild();

    EXPECT_THAT(create(specOf(Raid5, {d[0], d[1], d[2]})), HasCode(-1));
    expectRefused("no chunk", specOf(Raid0, {}), 1);
    // Raid5 and an empty spec are turned down before the controller is asked anything, even for
    // its capabilities.
    EXPECT_THAT(sent(), IsEmpty());

    expectRefused("level not offered", specOf(Raid1, {d[0], d[1]}), 2);
    expectRefused("too few", specOf(Raid0, {d[0]}), 3);
    expectRefused("more than the record's slots", specOf(Raid0, d), 3);
    expectRefused("unpaired", specOf(Raid10, {d[0], d[1], d[2], d[3], d[4]}), 3);
    expectRefused("one single drive too many", specOf(SimpleVolume, {d[0]}), 4);

    LogicalDriveSpec spec = specOf(Raid0, {d[0], d[1]});
    spec.setStripeSize(EnumStripeSize{128});
    expectRefused("stripe size", spec, 11);
    // The refusal also hands back the stripe size it did not accept.
    EXPECT_EQ(create(spec).getUnsignedReturn(), 128u);

    // No rebuild() is needed here: create() asks for the capabilities itself, so the lowered limit
    // counts at once.
    controller.capabilities.maxRaid0Members = 2;
    expectRefused("more than the level takes", specOf(Raid0, {d[0], d[1], d[2]}), 3);
    controller.fail({Op::Capabilities});
    expectRefused("capabilities unknown", specOf(Raid0, {d[0], d[1]}), 0);
}

TEST_F(Creation, TakesNoMoreThanSixteenMembers) {
    // Slots and level both allow 18, so that the fixed limit of 16 is what refuses 17.
    controller.capabilities.memberSlots = controller.capabilities.maxRaid0Members = 18;
    Disks members = controller.addDisks(17);
    rebuild();
    expectRefused("seventeen", specOf(Raid0, members), 3);
    members.pop_back();
    EXPECT_THAT(create(specOf(Raid0, members)), IsSuccess());
}

TEST_F(Creation, RefusesUnfitDrivesAndExtentsWithoutWriting) {
    // The size of a default disk and what coercion leaves of it: 143,359,375 blocks of 512 bytes
    // are exactly 73.4 billion bytes.
    constexpr std::uint64_t kBlocks = 143'374'000, kCoerced = 143'359'375;
    controller.capabilities.coercion = true;
    controller.makeSpare(*d[2]);
    controller.addArray(Level::Raid1, {d[3], d[4]});
    d[5]->partition();
    const Device& tape = controller.addDevice(kTape);
    // Nearly 2^33 blocks, so that an extent can pass the 32-bit limit while it still lies within
    // the drive.
    const Disks huge = controller.addDisks(2, {.blocks = 2 * k2To32 - 1});
    Disk& asleep = controller.addDisk();
    rebuild();
    // d[0] is fit for use, so where the second drive is spare, member or partitioned, that drive
    // is the cause of the refusal.
    const auto mirror = [&](Disk* second, std::uint64_t blocks = 1000, std::uint64_t start = 0) {
        return specOf(Raid1, {d[0], second}, blocks, start);
    };
    // Adds a chunk by bare device ID, for IDs that belong to no disk, and for a length that
    // differs from the 1000 blocks of the first chunk.
    const auto withChunk = [&](std::uint32_t deviceID, std::uint64_t blocks) {
        LogicalDriveSpec spec = specOf(Raid1, {d[0]});
        spec.addChunk(0, deviceID, 0, blocks, 0, EnumChunkType::Data);
        return spec;
    };

    expectRefused("no such drive", withChunk(99, 1000), 5);
    expectRefused("a channel", withChunk(MAX_LONG, 1000), 5);
    expectRefused("a tape", withChunk(tape.id, 1000), 5);
    expectRefused("a spare", mirror(d[2]), 6);
    expectRefused("a member", mirror(d[3]), 6);
    expectRefused("a partitioned drive", mirror(d[5]), 6);
    expectRefused("the same drive twice", mirror(d[0]), 6);
    expectRefused("more than the coerced size", mirror(d[1], kCoerced + 1), 7);
    expectRefused("past the drive's end", mirror(d[1], 1000, kBlocks - 999), 7);
    // In 64 bits this start plus 1000 wraps round to 989, which looks like an end well inside the
    // drive. The sum alone therefore cannot be the check.
    expectRefused("a start that wraps round", mirror(d[1], 1000, UINT64_MAX - 10), 7);
    // The last block is 2^32 - 999 + 999 = 2^32, one more than 32 bits can hold.
    expectRefused("an end beyond 32 bits", specOf(Raid1, huge, 1000, k2To32 - 999), 7);
    expectRefused("unequal chunks", withChunk(1, 999), 12);
    expectRefused("no blocks", mirror(d[1], 0), 12);
    expectRefused("a chunk beyond 32 bits", specOf(Raid1, huge, k2To32), 12);
    // Nothing asks whether a drive is ready: one that is not fails at the first read of it.
    asleep.ready = false;
    // The failed read is passed on as -5 and is no refusal. Nothing has been written, because the
    // reads of all members come before the first block request.
    EXPECT_THAT(create(mirror(&asleep)), HasCode(-5));
    EXPECT_THAT(written(), IsEmpty());
    asleep.ready = true;

    // The length is held against the coerced size, but the end against the true size less the
    // reserved sectors. A chunk of the full coerced size may therefore start well above 0.
    EXPECT_THAT(create(mirror(d[1], kCoerced, kBlocks - kCoerced - controller.reservedAtEnd)),
                IsSuccess());
}

TEST_F(Creation, LeavesTheSectorsThatHoldTheRecordsAlone) {
    controller.reservedAtStart = 64;
    rebuild();
    // The first reserved block at the end. A chunk of 1000 from end - 999 would use it, while one
    // from end - 1000 stops right in front of it. At the start, likewise, 63 is refused and 64 is
    // taken.
    const std::uint64_t end = d[0]->blocks - controller.reservedAtEnd;

    expectRefused("into the start", specOf(Raid1, {d[0], d[1]}, 1000, 63), 7);
    expectRefused("into the end", specOf(Raid1, {d[0], d[1]}, 1000, end - 999), 7);
    expectRefused("over both", specOf(Raid1, {d[0], d[1]}, d[0]->blocks), 7);
    EXPECT_THAT(create(specOf(Raid1, {d[0], d[1]}, 1000, 64)), IsSuccess());
    // Needs another pair, since d[0] and d[1] became members just before.
    EXPECT_THAT(create(specOf(Raid1, {d[2], d[3]}, 1000, end - 1000)), IsSuccess());
}

TEST_F(Creation, NeverRecordsATotalThatIsCutShort) {
    // Each chunk fits in 32 bits, so that it is the total which does not: 3 * 2^31 = 0x180000000.
    const Disks huge = controller.addDisks(8, {.blocks = 4'000'000'000});
    const Disks three(huge.begin(), huge.begin() + 3);
    Capabilities& can = controller.capabilities;
    can.maxRaid0Members = 8;

    rebuild();
    expectRefused("the record ends before the high word", specOf(Raid0, three, k2To32 / 2), 12);

    can.memberSlots = 8;
    can.lba64 = false;
    rebuild();
    expectRefused("the controller has no high word", specOf(Raid0, three, k2To32 / 2), 12);

    can.lba64 = true;
    rebuild();
    // The high word of the total belongs at 0xF8. The eighth member's entry covers 0x5C + 7 * 20 =
    // 0xE8 up to 0xFC and so would overlap it. Eight chunks of 2^29 blocks make exactly 2^32, the
    // smallest total that needs the word.
    expectRefused("the eighth member is in its place", specOf(Raid0, huge, k2To32 / 8), 12);

    ASSERT_THAT(create(specOf(Raid0, three, k2To32 / 2)), IsSuccess());
    EXPECT_EQ(get(huge[0]->metadata, le32(0x2C)), 0x80000000);
    EXPECT_EQ(get(huge[0]->metadata, le32(0xF8)), 1u);
}

TEST_F(Creation, AFailureStopsThereAndLeavesBlockedOnlyWhatIsBeingInitialised) {
    using enum Op;
    const Ops steps{Block,       Block,    WriteMetadata, WriteMetadata, DefineLogicalDevice,
                    DefineArray, SetCache, Block,         Initialise,    SetPriority};
    // Until the controller has the array, a failure writes back what the members held.
    const Ops restored{WriteMetadata, WriteMetadata, Unblock, Unblock};
    // The failing request is counted from 1 along the steps, and step is what getUnsignedReturn()
    // must give: 20 for the records, 30 for the logical device, 40 for the array, 0 once the array
    // exists.
    const struct {
        int failing;
        std::uint32_t step;
        Ops afterwards;
    } cases[] = {
        {3, 20, restored}, {4, 20, restored}, {5, 30, restored}, {6, 40, restored},
        {7, 0, {}},        {8, 0, {Unblock}}, {9, 0, {Unblock}}, {10, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.failing);
        const Disks members = controller.addDisks(2);
        members[1]->metadata[0x30] = 0x5A;  // no record of ours, but not blank either
        const Bytes held = members[1]->metadata;
        // The arrays of earlier rounds stay, as the loop at the end goes over all of them.
        startAfresh();
        // Counts only requests that change something, so the reads before them do not shift the
        // position.
        controller.fail(
            {.where = [](const Request& r) { return changesSomething(r.op); }, .nth = c.failing});
        LogicalDriveSpec spec = specOf(Raid1, members);
        spec.setInitMethod(EnumInitMethod::Normal);

        const Ret ret = create(spec);

        EXPECT_THAT(ret, HasCode(-5));
        EXPECT_EQ(ret.getUnsignedReturn(), c.step);
        // The failing request is itself in the log. For 5 the log is Block, Block, two records and
        // DefineLogicalDevice, then the two records written back and both drives unblocked.
        Ops expected(steps.begin(), steps.begin() + c.failing);
        expected.insert(expected.end(), c.afterwards.begin(), c.afterwards.end());
        EXPECT_EQ(written(), expected);
        EXPECT_FALSE(members[0]->blocked || members[1]->blocked);
        if (c.afterwards == restored) {
            EXPECT_EQ(members[0]->metadata, kZeros);
            EXPECT_EQ(members[1]->metadata, held);
        }
        for (const sim::Array* array : controller.arrays()) {
            // When the priority is what fails, the initialisation is already running and its array
            // must stay blocked. Where none was started, the array must not be blocked.
            EXPECT_EQ(array->blocked, array->task.has_value());
        }
    }
}

TEST_F(Creation, UnblocksEveryDriveWhenOneCannotBeBlockedOrConfigured) {
    using enum Op;
    rebuild();
    controller.fail({Block, d[1]});
    EXPECT_THAT(create(specOf(Raid0, {d[0], d[1], d[2]})), IsRefusal(19));
    // The failure at d[1] does not end the round: d[2] is still blocked, and then all three are
    // unblocked, including the one that failed.
    EXPECT_THAT(written(), ElementsAre(Block, Block, Block, Unblock, Unblock, Unblock));

    startAfresh();
    controller.fail({ConfigureSingle});
    EXPECT_EQ(create(specOf(SimpleVolume, {d[0]})).getUnsignedReturn(), 30u);
    EXPECT_THAT(written(),
                ElementsAre(Block, WriteMetadata, ConfigureSingle, WriteMetadata, Unblock));
}

TEST_F(Creation, SendsNothingToAPathThatTheControllerGaveTooLong) {
    rebuild();
    // The answer to DefineLogicalDevice starts with the length of the path it gives. A length of
    // 47 must end the creation at step 40, before DefineArray uses that path.
    controller.alter({Op::DefineLogicalDevice},
                     [](const Request&, Reply& reply) { put(reply.data, le16(0), 47); });
    const Ret ret = create(specOf(Raid1, {d[0], d[1]}));
    EXPECT_THAT(ret, HasCode(-2));
    EXPECT_EQ(ret.getUnsignedReturn(), 40u);
    EXPECT_THAT(controller.requests(Op::DefineArray), IsEmpty());
    EXPECT_FALSE(d[0]->blocked);
}

// A definition whose answer is lost on its way back may have been carried out: where the
// controller has the array, the creation goes on as after a success, and the members keep the
// records of the array.
TEST_F(Creation, GoesOnWithAnArrayThatTheControllerMadeThoughItsAnswerWasLost) {
    rebuild();
    // Unlike fail(), this lets the controller carry out the request and drops the answer alone.
    controller.lose({Op::DefineArray});
    LogicalDriveSpec spec = specOf(Raid1, {d[0], d[1]});
    spec.setInitMethod(EnumInitMethod::Normal);
    EXPECT_THAT(create(spec), IsSuccess());
    EXPECT_THAT(written(), Contains(Op::Initialise));
    ASSERT_EQ(controller.arrays().size(), 1u);
    const std::uint32_t id = controller.arrays()[0]->id();
    for (const sim::Disk* member : {d[0], d[1]}) {
        EXPECT_EQ(member->role, sim::Role::Member);
        EXPECT_EQ(get(member->metadata, le32(0x24)), id);  // the array ID
    }
}

TEST_F(Creation, LeavesTheHostsRandomNumbersAlone) {
    std::srand(1);
    const int first = std::rand();
    std::srand(1);
    rebuild();
    EXPECT_THAT(create(specOf(Raid1, {d[0], d[1]})), IsSuccess());
    EXPECT_THAT(create(specOf(Raid1, {d[2], d[3]})), IsSuccess());
    // The same seed gives the same first number. Two array IDs have been drawn in between, so a
    // creation that called rand() or srand() would change what comes out here.
    EXPECT_EQ(std::rand(), first);
}

TEST(ArrayID, IsDrawnAgainUntilItIsNeitherAMarkNorTaken) {
    const std::uint32_t taken[] = {16, 17};
    const auto draw = [] {
        // 0 and 0xFFFFFFFF are marks and 17 is taken, so the fifth draw is the first that will do.
        // The list has no sixth number: newArrayID() must stop there.
        static const std::uint32_t numbers[] = {0, 0xFFFFFFFF, 17, 0, 18};
        static int next = 0;
        return numbers[next++];
    };
    EXPECT_EQ(newArrayID(taken, draw), 18u);
}

}  // namespace
