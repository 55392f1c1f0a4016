/*
 * Checks that a controller's configuration can be saved as an image and put back. On a SAS
 * controller the image holds records of optimal arrays, spares and single drives, and a restore
 * creates these units anew on drives that fit. On a SATA one it holds the records of drives, and a
 * restore writes them back to the drives they came from. A typical test saves, wipes, restores,
 * and compares the hardware and the error log. As a restore may end part of the way, several tests
 * run it again and expect it to add just what is missing.
 */
#include "foundation/Buffer.h"
#include "tests/support/Files.h"
#include "tests/velk/ChangeTest.h"

namespace {

using namespace sim;
using namespace testing;

// With records of 232 bytes.
constexpr std::size_t kRecordSize = 96 + 52 + 232;
// The header takes 1024 bytes and a record 96 + 52 + 232 = 380, so record 1 starts at 1404 and an
// image of three records ends at 2164.
constexpr std::size_t recordAt(std::size_t index) { return 1024 + index * kRecordSize; }
constexpr std::size_t metadataAt(std::size_t index) { return recordAt(index) + 96 + 52; }

class Snapshot : public ChangeTest {
protected:
    // Saving is a read, so nothing may be written to the controller. The image has its own length
    // in the word at 16, and the rest of the buffer is cut off there.
    Bytes save() {
        rebuild();
        Buffer buffer(0x4000);
        EXPECT_THAT(lib.getControllerConfiguration(controllerAddr, buffer), IsSuccess());
        EXPECT_THAT(written(), IsEmpty());
        return slice({buffer.view().begin(), buffer.view().end()}, 0, buffer.view().le32(16));
    }

    // Builds first, so that the restore sees the controller as it is now. Tests that need an old
    // tree, or a fault that the build must not meet, call the library directly.
    Ret restore(const Bytes& snapshot) {
        rebuild();
        return lib.setControllerConfiguration(controllerAddr, EnumConfigurationSource::Snapshot,
                                              Buffer(ByteView(snapshot)));
    }

    /// The restore's error entries since the last call.
    static std::string restoreErrors() {
        // The log is read and then emptied, so a call also serves to drop the entries of earlier
        // steps.
        const std::string errors = readFile("/var/log/krerror.txt");
        writeFile("/var/log/krerror.txt");
        return errors;
    }

    sim::Array& addArray(Level level, const Disks& members, const char* name = "Array") {
        return controller.addArray(level, members,
                                   {.name = name, .blocks = kBlocks, .stripeKiB = 32});
    }

    // Builds the record that a test expects. The first three words are the type and the lengths of
    // the path, 0x34 = 52, and of the metadata, 0xE8 = 232; 20 words for the members' interface
    // types fill bytes 12 to 91, the write cache is at 92, and the path and metadata follow from
    // 96.
    static Bytes record(int type, const std::vector<int>& interfaces, int writeCache,
                        const Path& path, const Bytes& metadata) {
        Bytes bytes = hex("00 00 00 00  34 00 00 00  E8 00 00 00");
        put(bytes, le32(0), type);
        for (std::size_t i = 0; i < 20; ++i) {
            // Slots without a member hold 0x7FFFFFFF, so that an array of two has two types and 18
            // fillers.
            put(bytes, le32(12 + 4 * i), i < interfaces.size() ? interfaces[i] : 0x7FFFFFFF);
        }
        put(bytes, le32(92), writeCache);
        append(bytes, storePath(path));
        append(bytes, slice(metadata, 0, 232));
        return bytes;
    }

    static Disks membersOf(const sim::Array& array) {
        Disks disks;
        for (const Member& member : array.members) disks.push_back(member.disk);
        return disks;
    }

    static constexpr std::uint32_t kBlocks = 100'000'000;
};

TEST_F(Snapshot, OfASasControllerHoldsItsOptimalArraysSparesAndSingleDrives) {
    const Disks d = controller.addDisks(6);
    Disk& sata = controller.addDisk({.sata = true});
    d[0]->writeCache = true;
    const sim::Array& mirror = addArray(Level::Raid1, {d[0], &sata});
    addArray(Level::Raid1, {d[1], d[2]});
    // Degrades the second mirror, which for that reason has no record in the expected image; nor
    // has d[5], which stays free.
    controller.failDisk(*d[2]);
    controller.makeSpare(*d[3]);
    controller.makeSingle(*d[4]);

    // The words of the header are the header's size, 0x400 = 1024, at 4, the count of records, 3,
    // at 12, and the size of the image, 0x874 = 1024 + 3 * 380 = 2164, at 16.
    Bytes expected =
        slice(hex("56 45 4C 4B  00 04 00 00  01 00 00 00  03 00 00 00  74 08 00 00"), 0, 1024);
    // The interface types stand in the members' order: 4 for the SAS drive, 1 for the SATA one.
    append(expected, record(1, {4, 1}, 1, mirror.path(), mirror.currentRecord()));
    append(expected, record(1, {4}, 0, d[3]->path(), d[3]->metadata));
    append(expected, record(1, {4}, 0, d[4]->path(), d[4]->metadata));
    EXPECT_EQ(save(), expected);
}

TEST_F(Snapshot, IsWrittenWholeOrNotAtAll) {
    addArray(Level::Raid1, controller.addDisks(2));
    rebuild();
    // One byte less and one byte more than the 1404 that an image of one record takes.
    Buffer small(ByteView(Bytes(recordAt(1) - 1, 0xAB))),
        large(ByteView(Bytes(recordAt(1) + 1, 0xAB)));

    const Ret tooShort = lib.getControllerConfiguration(controllerAddr, small);
    EXPECT_THAT(tooShort, HasCode(-3));
    EXPECT_EQ(tooShort.getUnsignedReturn(), 1404u);
    EXPECT_THAT(Bytes(small.view().begin(), small.view().end()), Each(0xAB));
    EXPECT_THAT(readFile("/var/log/krerror.txt"),
                HasSubstr("*** Resource Error: the snapshot of controller 0 needs a buffer of 1404 "
                          "bytes; the one given has 1403 ***"));
    EXPECT_THAT(lib.getControllerConfiguration(controllerAddr, large), IsSuccess());
    // The first byte after the image keeps its filling, so a larger buffer is not written past the
    // end of the snapshot.
    EXPECT_EQ(large.getByte(recordAt(1)), 0xAB);
}

TEST_F(Snapshot, AShortBufferLearnsTheSizeNeededWhenTheErrorLogIsFull) {
    constexpr std::uintmax_t kFullLog = 1 << 20;
    addArray(Level::Raid1, controller.addDisks(2));
    rebuild();
    writeZeros("/var/log/krerror.txt", kFullLog);

    Buffer empty;
    const Ret tooShort = lib.getControllerConfiguration(controllerAddr, empty);
    EXPECT_THAT(tooShort, HasCode(-3));
    // The entry cannot be added to a full log, but that must not hide the size from the caller,
    // who needs it for the next try.
    EXPECT_EQ(readFile("/var/log/krerror.txt").size(), kFullLog);

    Buffer offered(tooShort.getUnsignedReturn());
    EXPECT_THAT(lib.getControllerConfiguration(controllerAddr, offered), IsSuccess());
    EXPECT_EQ(offered.view().le32(16), 1404u);
}

TEST_F(Snapshot, ARestoreRefusesAnImageThatIsNoSnapshotWithoutWriting) {
    controller.addDisks(2);
    Bytes foreign = save();
    foreign[0] = 'W';
    // A changed first byte, a header of zeros and an image without a header are refused alike; the
    // last has no bytes to look at, so its length has to be judged first.
    for (const Bytes& image : {foreign, Bytes(1024, 0), Bytes{}}) {
        SCOPED_TRACE(image.size());
        EXPECT_THAT(restore(image), IsRefusal(21));
    }
    EXPECT_THAT(written(), IsEmpty());
}

TEST_F(Snapshot, FailsWithTheFirstRecordThatCannotBeReadAndHandsOutNothing) {
    const Disks d = controller.addDisks(5);
    const sim::Array& mirror = addArray(Level::Raid1, {d[0], d[1]});
    controller.makeSpare(*d[2]);
    controller.makeSingle(*d[3]);
    // The interface decides which reads a snapshot makes: on Sas the array's record is asked of
    // the array, on Sata the records are read from the drives. The code tells an ioctl that
    // failed, -4, from a status that the firmware returned, -5.
    const struct {
        const char* why;
        Interface interface;
        Match read;
        Reply reply;
        int code;
    } cases[] = {
        {"an array's",
         Interface::Sas,
         {.op = Op::ArrayMetadata, .array = &mirror},
         ioctlError(EIO),
         -4},
        {"a spare's",
         Interface::Sas,
         {.op = Op::ReadMetadata, .device = d[2]},
         firmwareStatus(),
         -5},
        {"a single drive's",
         Interface::Sas,
         {.op = Op::ReadMetadata, .device = d[3]},
         firmwareStatus(),
         -5},
        {"a drive's",
         Interface::Sata,
         {.op = Op::ReadMetadata, .device = d[1]},
         ioctlError(EIO),
         -4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        controller.interface = c.interface;
        rebuild();
        controller.fail(c.read, c.reply);
        Buffer buffer(ByteView(Bytes(0x4000, 0xAB)));

        EXPECT_THAT(lib.getControllerConfiguration(controllerAddr, buffer), HasCode(c.code));
        // The fault may come after other records were read, so the caller's buffer has to stay as
        // it was until the image is complete.
        EXPECT_THAT(Bytes(buffer.view().begin(), buffer.view().end()), Each(0xAB));
        controller.clearFaults();
    }

    // A drive that is not ready, and one that holds no array's record, are passed over.
    d[0]->ready = false;
    // The interface is still Sata from the last case, so drives are counted: d[1], d[2] and d[3]
    // have records, d[0] is not ready and d[4] has none.
    EXPECT_EQ(get(save(), le32(12)), 3u);
}

TEST_F(Snapshot, RestoresEveryKindOfUnitOnASasController) {
    const Disks d = controller.addDisks(10);
    for (Disk* disk : {d[0], d[1]}) disk->writeCache = true;
    // The byte at 0x4B is the priority; the two values differ from the 16 that the third array
    // shows at the end, so a restore that ignored them would be noticed.
    put(addArray(Level::Raid0, {d[0], d[1]}, "Scratch").record, u8(0x4B), 0x40);
    put(addArray(Level::Raid1, {d[2], d[3]}, "System").record, u8(0x4B), 8);
    addArray(Level::Raid10, {d[4], d[5], d[6], d[7]}, "SixteenLettersOK");
    controller.makeSpare(*d[8]);
    rebuild();
    ASSERT_THAT(create(specOf(EnumRaidLevel::SimpleVolume, {d[9]})), IsSuccess());
    const Bytes snapshot = save();
    wipe();

    ASSERT_THAT(restore(snapshot), IsSuccess());

    // 100,000,000 blocks are 48,828 MiB.
    EXPECT_THAT(
        rebuild().all("LogicalDrive"),
        UnorderedElementsAre(Has("name=Scratch raidLevel=0 stripeSize=32 dataSpace=97656"),
                             Has("name=System raidLevel=1 dataSpace=48828"),
                             Has("name=SixteenLettersOK raidLevel=9 stripeSize=32 dataSpace=97656"),
                             Has("name='' raidLevel=15")));
    // 4294967295 is 0xFFFFFFFF, which stands for no array: the spare is a global one.
    EXPECT_THAT(elementOf(*d[8]), Has("state=4 arrayUniqueID=4294967295"));

    const std::vector<sim::Array*> arrays = controller.arrays();
    ASSERT_EQ(arrays.size(), 3u);
    // The stripe gets no initialisation, unlike the two arrays with redundancy. Its cache mode of
    // 1 comes from its members' write caches, which were on when the snapshot was taken.
    EXPECT_FALSE(arrays[0]->task);
    EXPECT_EQ(arrays[0]->cacheMode, 1);
    EXPECT_EQ(get(arrays[0]->record, u8(0x4B)), 0x40u);
    EXPECT_TRUE(arrays[1]->task && arrays[2]->task);
    EXPECT_EQ(arrays[1]->cacheMode, 0);
    EXPECT_EQ(arrays[1]->priority, 8);
    EXPECT_EQ(arrays[2]->priority, 16);
}

TEST_F(Snapshot, TakesTheSmallestReadyDrivesThatFit) {
    const Disks old = controller.addDisks(2);
    Disk& oldSpare = controller.addDisk();
    sim::Array& oldArray = addArray(Level::Raid1, old);
    controller.makeSpare(oldSpare);
    const Bytes snapshot = save();
    controller.removeSpare(oldSpare);
    controller.removeArray(oldArray);
    // With the old drives gone, the restore has to choose among those added below, which are not
    // in order of size.
    for (Disk* disk : {old[0], old[1], &oldSpare}) controller.pull(*disk);

    controller.addDisk({.blocks = (1ull << 32) + kBlocks});  // a perfect fit in 32 bits
    controller.addDisk({.blocks = 110'000'000, .sata = true});
    controller.addDisk({.blocks = 110'000'000}).partition();
    Disk& larger = controller.addDisk({.blocks = 130'000'000});
    controller.addDisk({.blocks = 130'000'000});
    Disk& smaller = controller.addDisk({.blocks = 120'000'000});
    Disk& tiny = controller.addDisk({.blocks = 90'000'000});

    EXPECT_THAT(restore(snapshot), IsSuccess());
    // The 120,000,000 blocks are taken before the first of the two drives of 130,000,000; the
    // drives of 110,000,000 would fit more closely, but one is SATA and the other has a partition
    // table.
    EXPECT_THAT(membersOf(*controller.arrays().at(0)), ElementsAre(&smaller, &larger));
    // Too small to be a member, yet the global spare takes it.
    EXPECT_EQ(tiny.role, Role::Spare);
}

TEST_F(Snapshot, AnArrayThatLacksADriveIsNotMadeButTheRestIs) {
    const Disks sas = controller.addDisks(3), sata = controller.addDisks(2, {.sata = true});
    addArray(Level::Raid0, sas);
    addArray(Level::Raid1, sata);
    const Bytes snapshot = save();
    wipe();
    // Two SAS drives are left for members 0 and 1, so the entry below names member 2. The SATA
    // drives may not stand in, as a member has to be of the saved interface type.
    controller.pull(*sas[1]);

    restoreErrors();
    EXPECT_THAT(restore(snapshot), HasCode(-9));
    ASSERT_EQ(controller.arrays().size(), 1u);
    EXPECT_EQ(membersOf(*controller.arrays()[0]), sata);
    // The drives found before the search failed are left unwritten, so they stay free for other
    // use.
    EXPECT_EQ(sas[0]->metadata, kZeros);
    EXPECT_THAT(restoreErrors(),
                HasSubstr("*** Restore Error: record 1 of 2, the array 0x000010C0 \"Array\" of 3 "
                          "members, was not restored: no ready drive of interface type 4 "
                          "without a partition table and with room for blocks 0 to 99999999 "
                          "besides its record is left for member 2 ***"));
}

TEST_F(Snapshot, TakesOnlyDrivesWithRoomForTheExtentAndTheRecord) {
    const Disks old = controller.addDisks(2);
    sim::Array& oldArray = addArray(Level::Raid1, old);
    const Bytes snapshot = save();
    controller.removeArray(oldArray);
    for (Disk* disk : old) controller.pull(*disk);

    // The closest fits by size, but the record would lie in the last sectors of the extent.
    const Disks tight = controller.addDisks(2, {.blocks = kBlocks});
    // 128 blocks more than the extent are room enough for the record. This drive has them but is
    // passed over for its partition table, and `roomy` shows that the same size is taken without
    // one.
    Disk& partitioned = controller.addDisk({.blocks = kBlocks + 128});
    partitioned.partition();
    const Disks roomy = controller.addDisks(2, {.blocks = kBlocks + 128});

    EXPECT_THAT(restore(snapshot), IsSuccess());
    EXPECT_EQ(membersOf(*controller.arrays().at(0)), roomy);
    for (const Disk* disk : {tight[0], tight[1], &partitioned}) {
        EXPECT_EQ(disk->metadata, kZeros);
    }
}

TEST_F(Snapshot, SaysWhichArraysItLeavesOut) {
    const Disks d = controller.addDisks(6);
    addArray(Level::Raid1, {d[0], d[1]}, "Degraded");
    sim::Array& rebuilding = addArray(Level::Raid1, {d[2], d[3]}, "Rebuilding");
    addArray(Level::Raid0, {d[4], d[5]}, "Whole");
    controller.failDisk(*d[1]);
    // A rebuilding array is reported with state 3 like the degraded one, so it is left out too,
    // although both its drives are there.
    controller.startTask(rebuilding, TaskKind::Rebuild, 1);
    rebuild();
    restoreErrors();

    Buffer buffer(0x4000);
    const Ret ret = lib.getControllerConfiguration(controllerAddr, buffer);
    EXPECT_THAT(ret, IsSuccess());
    // A success can still be incomplete: the return value counts the two arrays left out, and the
    // image holds one record, that of the stripe.
    EXPECT_EQ(ret.getUnsignedReturn(), 2u);  // what the image lacks
    EXPECT_EQ(buffer.view().le32(12), 1u);
    const std::string entries = restoreErrors();
    EXPECT_THAT(entries, HasSubstr("*** Snapshot Error: the array 0x000010C0 \"Degraded\" of "
                                   "controller 0 is left out: its state is 3, not optimal; take "
                                   "the snapshot again once it is ***"));
    EXPECT_THAT(entries, HasSubstr("the array 0x000010C1 \"Rebuilding\" of controller 0 is left "
                                   "out: its state is 3"));
}

TEST_F(Snapshot, ARetryFinishesTheSetUpThatAnEarlierRunLeft) {
    const Disks d = controller.addDisks(2);
    for (Disk* disk : d) disk->writeCache = true;
    addArray(Level::Raid1, d, "System");
    const Bytes snapshot = save();
    // Both faults strike after the array has been defined, so a first run leaves an array that
    // exists but is not set up.
    const struct {
        const char* why;
        std::function<void()> fault;
        const char* entry;
    } cases[] = {
        {"the initialisation refused", [&] { controller.fail({.op = Op::Initialise}); },
         "its creation answered -5 (API code 4, step 0)"},
        {"the cache setting refused", [&] { controller.fail({.op = Op::SetCache}); },
         "its creation answered -5 (API code 4, step 0)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        wipe();
        restoreErrors();
        c.fault();
        EXPECT_THAT(restore(snapshot), HasCode(-9));
        controller.clearFaults();
        EXPECT_THAT(restoreErrors(), HasSubstr("the array 0x000010C0 \"System\" of 2 members, was "
                                               "not restored: " +
                                               std::string(c.entry)));
        ASSERT_EQ(controller.arrays().size(), 1u);
        // This holds for the refused cache setting as well, so the cache is set before the
        // initialisation is started.
        ASSERT_FALSE(controller.arrays()[0]->task);

        EXPECT_THAT(restore(snapshot), IsSuccess());
        const sim::Array& array = *controller.arrays()[0];
        EXPECT_TRUE(array.task && array.task->kind == TaskKind::Initialise);
        EXPECT_EQ(array.cacheMode, 1);

        // Finished: a third run sends nothing that changes the array.
        EXPECT_THAT(restore(snapshot), IsSuccess());
        EXPECT_THAT(written(), IsEmpty());
    }

    // A definition whose answer was lost, but which the controller carried out, is no failure:
    // the set-up follows at once.
    wipe();
    controller.lose({.op = Op::DefineArray});
    EXPECT_THAT(restore(snapshot), IsSuccess());
    controller.clearFaults();
    ASSERT_EQ(controller.arrays().size(), 1u);
    const sim::Array& array = *controller.arrays()[0];
    EXPECT_TRUE(array.task && array.task->kind == TaskKind::Initialise);
    EXPECT_EQ(array.cacheMode, 1);
    EXPECT_THAT(restore(snapshot), IsSuccess());
    EXPECT_THAT(written(), IsEmpty());
}

TEST_F(Snapshot, ARetrySetsTheCacheOfASingleDriveThatAnEarlierRunLeft) {
    Disk& disk = controller.addDisk();
    controller.makeSingle(disk);
    const Bytes snapshot = save();
    wipe();
    // The snapshot was taken with the cache off. Turning it on here makes the restore send a
    // SetCache, whose failure leaves a single drive with the wrong cache mode for the retry to
    // correct.
    disk.writeCache = true;
    controller.fail({.op = Op::SetCache});
    EXPECT_THAT(restore(snapshot), HasCode(-9));
    controller.clearFaults();
    ASSERT_EQ(disk.role, Role::Single);

    EXPECT_THAT(restore(snapshot), IsSuccess());
    EXPECT_FALSE(disk.writeCache);
    EXPECT_THAT(restore(snapshot), IsSuccess());
    EXPECT_THAT(written(), IsEmpty());
}

/// A mirror with its dedicated spare, a global spare, and drives to spare.
class SnapshotWithSpares : public Snapshot {
protected:
    // The snapshot is taken while the units exist and the controller is wiped after it, so a test
    // starts with free drives, an empty log and the image at hand.
    SnapshotWithSpares() {
        controller.makeSpare(*d[2], &mirror);
        controller.makeSpare(*d[3]);
        snapshot = save();
        wipe();
        restoreErrors();
    }

    /// The controller holds the mirror, under its own unique ID, and both spares, once each.
    void expectRestored() {
        rebuild();
        ASSERT_EQ(controller.arrays().size(), 1u);
        const std::uint32_t id = controller.arrays()[0]->id();
        EXPECT_EQ(id, 0x10C0u);
        const auto spares = document.all("HardDrive", "state=4");
        ASSERT_EQ(spares.size(), 2u);
        // One spare has to name the restored array and the other no array, so two global spares
        // would not pass.
        EXPECT_THAT(spares, UnorderedElementsAre(Has("arrayUniqueID=" + std::to_string(id)),
                                                 Has("arrayUniqueID=4294967295")));
        EXPECT_THAT(controller.arrays()[0]->record, Not(IsEmpty()));
        EXPECT_EQ(get(controller.arrays()[0]->record, u8(0x4A)), 1u);  // its spare count
        // Set up as a creation sets it up, however many runs that took.
        const auto& task = controller.arrays()[0]->task;
        EXPECT_TRUE(task && task->kind == TaskKind::Initialise);
        EXPECT_EQ(get(controller.arrays()[0]->record, le32(0x34)), 0u);  // no mark left
    }

    const Disks d = controller.addDisks(8);
    sim::Array& mirror = addArray(Level::Raid1, {d[0], d[1]}, "Mirror");
    Bytes snapshot;
};

TEST_F(SnapshotWithSpares, ComesBackWholeAndOnlyOnce) {
    EXPECT_THAT(restore(snapshot), IsSuccess());
    // On a tree from before, the drives that it took look free.
    EXPECT_THAT(lib.setControllerConfiguration(controllerAddr, EnumConfigurationSource::Snapshot,
                                               Buffer(ByteView(snapshot))),
                IsRefusal(6));
    EXPECT_THAT(restoreErrors(),
                HasSubstr("record 3 of 3, a global spare, was not restored: the controller has "
                          "changed since the last build; build again, and try again ***"));
    expectRestored();

    EXPECT_THAT(restore(snapshot), IsSuccess());
    EXPECT_THAT(written(), IsEmpty());
    expectRestored();
    EXPECT_EQ(restoreErrors(), "");
}

TEST_F(SnapshotWithSpares, ARetryAfterAnyFailedRequestMakesOnlyWhatIsMissing) {
    ASSERT_THAT(restore(snapshot), IsSuccess());
    // The number of requests in one full restore, reads included; the loop below fails them one
    // after the other.
    const int requests = static_cast<int>(controller.log.size());
    wipe();

    for (int nth = 1; nth <= requests; ++nth) {
        SCOPED_TRACE(nth);
        rebuild();
        // The fault has no op, so it counts requests whatever their kind. The build is done before
        // it is set, and the library called directly, so that the count starts with the restore's
        // own first request.
        controller.fail({.nth = nth}, ioctlError(EIO));
        EXPECT_THAT(
            lib.setControllerConfiguration(controllerAddr, EnumConfigurationSource::Snapshot,
                                           Buffer(ByteView(snapshot))),
            Not(IsSuccess()));
        controller.clearFaults();

        EXPECT_THAT(restore(snapshot), IsSuccess());
        expectRestored();
        wipe();
    }
}

TEST_F(SnapshotWithSpares, EachRecordThatDoesNotComeBackSaysWhy) {
    const struct {
        const char* why;
        Match failing;
        const char* entry;
        // How many records end without being restored. The array's definition is the case with 2,
        // as its dedicated spare cannot do without it.
        std::size_t unrestored = 1;
    } cases[] = {
        {"the spare's creation",
         {.op = Op::CreateSpare, .nth = 1},
         "record 2 of 3, the dedicated spare of array 0x000010C0 \"Mirror\", was not restored: "
         "its dedication answered -5 (API code 4, step 0)"},
        {"the spare's record",
         {.op = Op::WriteMetadata, .nth = 7},
         "record 2 of 3, the dedicated spare of array 0x000010C0 \"Mirror\", was not restored: "
         "its dedication answered -5 (API code 4, step 30)"},
        {"the array's definition",
         {.op = Op::DefineLogicalDevice},
         "record 1 of 3, the array 0x000010C0 \"Mirror\" of 2 members, was not restored: its "
         "creation answered -5 (API code 4, step 30)",
         2},  // and its spare
        {"the global spare",
         {.op = Op::CreateSpare, .nth = 2},
         "record 3 of 3, a global spare, was not restored: making the drive a spare answered -5 "
         "(API code 4, step 0)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        controller.fail(c.failing);
        EXPECT_THAT(restore(snapshot), HasCode(-9));
        const std::string entries = restoreErrors();
        EXPECT_THAT(entries, HasSubstr(c.entry));
        // Counting the entries shows that the other records did come back, which the text of one
        // entry cannot.
        std::size_t count = 0;
        for (auto at = entries.find("*** Restore Error"); at != std::string::npos;
             at = entries.find("*** Restore Error", at + 1)) {
            ++count;
        }
        EXPECT_EQ(count, c.unrestored) << entries;
        controller.clearFaults();
        wipe();
    }
}

TEST_F(SnapshotWithSpares, EachRecordSaysSoWhenTheUnitListCannotBeRead) {
    rebuild();
    controller.fail({.op = Op::Configuration});
    // With the unit list unknown, a restore cannot tell what is there already and might make it
    // twice, so it ends with -5 before its first write. `restore` is not used, since its build
    // would meet the fault.
    EXPECT_THAT(lib.setControllerConfiguration(controllerAddr, EnumConfigurationSource::Snapshot,
                                               Buffer(ByteView(snapshot))),
                HasCode(-5));
    EXPECT_THAT(written(), IsEmpty());
    const std::string entries = restoreErrors();
    for (const char* entry : {"record 1 of 3, the array 0x000010C0 \"Mirror\" of 2 members",
                              "record 2 of 3, the dedicated spare of array 0x000010C0 \"Mirror\"",
                              "record 3 of 3, a global spare"}) {
        EXPECT_THAT(entries, HasSubstr(std::string(entry) +
                                       ", was not restored: reading what the controller has "
                                       "answered -5 (API code 4, step 0) ***"));
    }
}

TEST_F(SnapshotWithSpares, LeavesAnotherArrayUnderTheSameUniqueIDAlone) {
    // Another array with the saved ID on the drives that the mirror had. Taking it for the mirror
    // by its ID alone would skip the mirror or change data that is not its own.
    sim::Array& theirs =
        controller.addArray(Level::Raid0, {d[0], d[1]}, {.name = "Theirs", .id = 0x10C0});
    const Bytes theirRecord = theirs.record, first = d[0]->metadata, second = d[1]->metadata;

    EXPECT_THAT(restore(snapshot), IsSuccess());
    EXPECT_EQ(theirs.record, theirRecord);
    EXPECT_EQ(d[0]->metadata, first);
    EXPECT_EQ(d[1]->metadata, second);
    const std::vector<sim::Array*> arrays = controller.arrays();
    ASSERT_EQ(arrays.size(), 2u);
    const sim::Array& mirror = *arrays[arrays[0] == &theirs ? 1 : 0];
    EXPECT_EQ(mirror.name(), "Mirror");
    // The ID is taken, so the mirror gets a new one, and the dedicated spare has to follow it to
    // that ID.
    EXPECT_NE(mirror.id(), 0x10C0u);
    EXPECT_THAT(rebuild().all("HardDrive", "state=4"),
                UnorderedElementsAre(Has("arrayUniqueID=" + std::to_string(mirror.id())),
                                     Has("arrayUniqueID=4294967295")));
}

TEST_F(SnapshotWithSpares, ADedicatedSpareTakesADriveAsLargeAsAMemberOfItsType) {
    // Leaves one drive, too few for the mirror; its spare then fails for want of the array and not
    // for want of a drive.
    for (Disk* disk : d) {
        if (disk != d[0]) controller.pull(*disk);
    }
    EXPECT_THAT(restore(snapshot), HasCode(-9));
    EXPECT_THAT(restoreErrors(),
                HasSubstr("record 2 of 3, the dedicated spare of array 0x000010C0 \"Mirror\", was "
                          "not restored: its array was not restored ***"));

    controller.insert(*d[1]);
    const std::uint64_t member = d[0]->blocks;
    // Now the mirror can be made, but neither new drive suits its spare: one is half as large as a
    // member, the other is SATA.
    controller.addDisk({.blocks = member / 2});
    controller.addDisk({.blocks = member, .sata = true});
    EXPECT_THAT(restore(snapshot), HasCode(-9));
    EXPECT_THAT(restoreErrors(),
                HasSubstr("the dedicated spare of array 0x000010C0 \"Mirror\", was not restored: "
                          "no ready drive of interface type 4 with " +
                          std::to_string(member) + " blocks or more is left for it ***"));

    Disk& fit = controller.addDisk({.blocks = member});
    controller.addDisk({.blocks = member + 1});
    EXPECT_THAT(restore(snapshot), IsSuccess());
    EXPECT_EQ(fit.role, Role::Spare);
}

class DriveSnapshot : public Snapshot {
protected:
    DriveSnapshot() {
        // Set before the drives are added and the snapshot is taken, as it decides that the image
        // holds drives' records and not units.
        controller.interface = Interface::Sata;
        d = controller.addDisks(4);
        controller.makeSpare(*d[2], &addArray(Level::Raid1, {d[0], d[1]}, "System"));
        snapshot = save();
        // Kept before the wipe for comparison. d[3] belongs to no unit, so its record is blank and
        // the image has three.
        for (const Disk* disk : d) records.push_back(disk->metadata);
        wipe();
    }

    Disks d;
    Bytes snapshot;
    std::vector<Bytes> records;
};

TEST_F(DriveSnapshot, GoesBackUnchangedToTheSameDrives) {
    ASSERT_EQ(snapshot.size(), recordAt(3));
    // The words of the members' interface types keep the drive's serial number.
    Bytes expected = record(0, {}, 0, {0, 0, 0, 0, 1}, records[1]);
    // 80 bytes are the 20 words from 12 to 91; the serial number is filled up with zeros.
    putBytes(expected, 12, padded("SN0002", 80, 0));
    EXPECT_EQ(slice(snapshot, recordAt(1), kRecordSize), expected);

    EXPECT_THAT(restore(snapshot), IsSuccess());

    // Every drive is confirmed free, at its port too, before the first is written, and asked what
    // it is before its own.
    EXPECT_THAT(sent(), ElementsAre(Op::Configuration, Op::TrueId, Op::ReadMetadata, Op::Read,
                                    Op::TrueId, Op::ReadMetadata, Op::Read, Op::TrueId,
                                    Op::ReadMetadata, Op::Read, Op::Vpd, Op::WriteMetadata, Op::Vpd,
                                    Op::WriteMetadata, Op::Vpd, Op::WriteMetadata));
    for (std::size_t i = 0; i < d.size(); ++i) EXPECT_EQ(d[i]->metadata, records[i]) << i;
    // The restore just writes records. The controller takes the array and the spare in when it
    // scans again.
    ASSERT_THAT(lib.syncRescan(controllerAddr), IsSuccess());
    EXPECT_THAT(rebuild().only("LogicalDrive"), Has("name=System state=2"));
    EXPECT_THAT(elementOf(*d[2]), Has("state=4"));
}

TEST_F(DriveSnapshot, ARecordThatCannotGoBackIsAFailureButStopsNoOther) {
    const auto expectRestored = [&](const Disks& restored) {
        for (Disk* disk : d) disk->metadata = kZeros;
        EXPECT_THAT(restore(snapshot), HasCode(-9));
        for (std::size_t i = 0; i < d.size(); ++i) {
            EXPECT_EQ(d[i]->metadata, std::ranges::count(restored, d[i]) ? records[i] : kZeros)
                << i;
        }
    };

    // The second write is that of d[1]; the third still follows.
    controller.fail({.op = Op::WriteMetadata, .nth = 2});
    expectRestored({d[0], d[2]});

    controller.capabilities.memberSlots = 6;  // which makes the saved records too short
    expectRestored({});

    controller.capabilities.memberSlots = 5;
    // With the records of the right length again, just the pulled drive misses its own.
    controller.pull(*d[0]);
    expectRestored({d[1], d[2]});
}

TEST_F(DriveSnapshot, GoesOnlyToTheDriveThatItWasSavedFrom) {
    const struct {
        const char* why;
        Disk* a;
        Disk* b;
        const char* entry;
    } cases[] = {
        {"a member and a free drive", d[1], d[3],
         "record 2 of 3, the record saved from the drive at path 0 0 0 0 1, was not restored: "
         "that path reaches \"SN0004\" now, and the record is of \"SN0002\""},
        {"a member and the spare", d[0], d[2],
         "record 1 of 3, the record saved from the drive at path 0 0 0 0 0, was not restored: "
         "that path reaches \"SN0003\" now, and the record is of \"SN0001\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        for (Disk* disk : d) disk->metadata = kZeros;
        restoreErrors();
        // The path stays reachable but leads to another drive. Writing by path alone would give a
        // drive the record of another one.
        controller.tradePlaces(*c.a, *c.b);

        EXPECT_THAT(restore(snapshot), HasCode(-9));
        EXPECT_THAT(restoreErrors(), HasSubstr(c.entry));
        for (std::size_t i = 0; i < d.size(); ++i) {
            const bool moved = d[i] == c.a || d[i] == c.b;
            EXPECT_EQ(d[i]->metadata, moved ? kZeros : records[i]) << i;
        }
        controller.tradePlaces(*c.a, *c.b);
    }
}

TEST_F(DriveSnapshot, TakenWithoutIdentitiesRestoresAsItDid) {
    for (std::size_t i = 0; i < 3; ++i) {
        for (std::size_t word = 0; word < 20; ++word) {
            // 0x7FFFFFFF in the 20 words marks a record without a serial number. Such a record
            // goes back by its path, and no Vpd is asked for.
            put(snapshot, le32(recordAt(i) + 12 + 4 * word), 0x7FFFFFFF);
        }
    }
    EXPECT_THAT(restore(snapshot), IsSuccess());
    EXPECT_THAT(written(), ElementsAre(Op::WriteMetadata, Op::WriteMetadata, Op::WriteMetadata));
    EXPECT_THAT(controller.requests(Op::Vpd), IsEmpty());
    for (std::size_t i = 0; i < d.size(); ++i) EXPECT_EQ(d[i]->metadata, records[i]) << i;
}

TEST_F(DriveSnapshot, WritesOnlyOntoDrivesThatAreFreeNow) {
    // Set by the first change and read by its undo; both lambdas capture it by reference, so it
    // has to outlive the table.
    sim::Array* theirs = nullptr;
    const struct {
        const char* why;
        std::function<void()> change;
        std::function<void()> undo;
        Disks kept;
        const char* entry;
    } cases[] = {
        {"another array made on them",
         [&] {
             theirs = &controller.addArray(Level::Raid1, {d[0], d[1]},
                                           {.name = "NewData", .id = 0x7E1E0001});
         },
         [&] { controller.removeArray(*theirs); },
         {d[0], d[1]},
         "record 2 of 3, the record saved from the drive at path 0 0 0 0 1, was not restored: the "
         "drive at that path is a member of the array 0x7E1E0001 now ***"},
        {"a spare made",
         [&] { controller.makeSpare(*d[0]); },
         [&] { controller.removeSpare(*d[0]); },
         {d[0]},
         "record 1 of 3, the record saved from the drive at path 0 0 0 0 0, was not restored: the "
         "drive at that path is a global spare now ***"},
        {"a partition table written",
         [&] { d[1]->partition(); },
         [&] { d[1]->sectors.clear(); },
         {d[1]},
         "record 2 of 3, the record saved from the drive at path 0 0 0 0 1, was not restored: the "
         "drive at that path holds a partition table ***"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        c.change();
        // Taken after the change, so that it is the new owner's record that must still be there.
        std::vector<Bytes> held;
        for (const Disk* disk : d) held.push_back(disk->metadata);
        restoreErrors();

        // And again: what the first run wrote is passed over.
        for (int run = 1; run <= 2; ++run) {
            SCOPED_TRACE(run);
            EXPECT_THAT(restore(snapshot), HasCode(-9));
            EXPECT_THAT(restoreErrors(), HasSubstr(c.entry));
            for (std::size_t i = 0; i < d.size(); ++i) {
                EXPECT_EQ(d[i]->metadata, std::ranges::count(c.kept, d[i]) ? held[i] : records[i])
                    << i;
            }
            // The drives written in the first run hold their records already, so the second fails
            // for the kept ones without a write.
            if (run == 2) {
                EXPECT_THAT(written(), IsEmpty());
            }
        }
        c.undo();
        for (Disk* disk : d) disk->metadata = kZeros;
    }
}

TEST_F(DriveSnapshot, PassesOverWhatTheControllerHasAgain) {
    ASSERT_THAT(restore(snapshot), IsSuccess());
    ASSERT_THAT(lib.syncRescan(controllerAddr), IsSuccess());
    EXPECT_THAT(restore(snapshot), IsSuccess());
    EXPECT_THAT(written(), IsEmpty());

    // The record saved from the survivor would name the failed member in service again.
    controller.failDisk(*d[1]);
    std::vector<Bytes> held;
    for (const Disk* disk : d) held.push_back(disk->metadata);
    // Makes sure that the failure changed the survivor's record; otherwise the check for no writes
    // would prove nothing.
    ASSERT_NE(held[0], records[0]);
    EXPECT_THAT(restore(snapshot), IsSuccess());
    EXPECT_THAT(written(), IsEmpty());
    for (std::size_t i = 0; i < d.size(); ++i) EXPECT_EQ(d[i]->metadata, held[i]) << i;
    EXPECT_EQ(restoreErrors(), "");
}

// A host that tries again without building has a tree that shows free the drives that the
// controller has taken in since.
TEST_F(DriveSnapshot, PassesOverWhatTheControllerTookInSinceTheBuild) {
    ASSERT_THAT(restore(snapshot), IsSuccess());
    ASSERT_THAT(lib.syncRescan(controllerAddr), IsSuccess());
    // The word at 0x24 of a record is the array's unique ID, by which the test makes sure that the
    // rescan brought the array back.
    ASSERT_TRUE(controller.findArray(get(records[0], le32(0x24))));
    controller.clearLog();
    EXPECT_THAT(lib.setControllerConfiguration(controllerAddr, EnumConfigurationSource::Snapshot,
                                               Buffer(ByteView(snapshot))),
                IsSuccess());
    EXPECT_THAT(written(), IsEmpty());
    EXPECT_EQ(restoreErrors(), "");
}

TEST_F(DriveSnapshot, ADriveThatDoesNotSayWhatItIsGoesBackOnlyWhereItHoldsItsRecord) {
    ASSERT_THAT(restore(snapshot), IsSuccess());
    rebuild();
    restoreErrors();
    controller.fail({.op = Op::Vpd, .device = d[1]});
    Buffer buffer(0x4000);
    const Ret saved = lib.getControllerConfiguration(controllerAddr, buffer);
    controller.clearFaults();
    EXPECT_THAT(saved, IsSuccess());
    // The snapshot succeeds, and the return value counts the one record whose drive could not be
    // identified.
    EXPECT_EQ(saved.getUnsignedReturn(), 1u);
    EXPECT_THAT(
        restoreErrors(),
        HasSubstr("*** Snapshot Error: the drive at path 0 0 0 0 1 of controller 0 does not "
                  "say what it is; a restore writes its record back only where the drive "
                  "still holds it ***"));
    const Bytes marked(buffer.view().begin(), buffer.view().begin() + recordAt(3));
    // The mark is 0x7F in the first word and zeros after it. It differs from a serial number and
    // from the 0x7FFFFFFF of an image without identities, which is restored by path.
    Bytes words = hex("7F 00 00 00");
    words.resize(80);
    EXPECT_EQ(slice(marked, recordAt(1) + 12, 80), words);

    // Where the drive still holds its record, it proves itself.
    EXPECT_THAT(restore(marked), IsSuccess());
    EXPECT_THAT(written(), IsEmpty());

    // Otherwise the port may reach any drive by now.
    wipe();
    for (Disk* disk : d) disk->metadata = kZeros;
    EXPECT_THAT(restore(marked), HasCode(-9));
    EXPECT_THAT(restoreErrors(),
                HasSubstr("record 2 of 3, the record saved from the drive at path 0 0 0 0 1, was "
                          "not restored: the snapshot could not learn which drive it was saved "
                          "from, and the drive at that path holds another record ***"));
    for (std::size_t i = 0; i < d.size(); ++i) {
        EXPECT_EQ(d[i]->metadata, i == 1 ? kZeros : records[i]) << i;
    }
}

TEST_F(DriveSnapshot, EachRecordSaysSoWhenTheFirstReadsFail) {
    const struct {
        const char* why;
        Match read;
        const char* entry;
    } cases[] = {
        {"the unit list",
         {.op = Op::Configuration},
         "was not restored: reading what the controller has answered -5 (API code 4, step 0) ***"},
        {"a drive's record",
         {.op = Op::ReadMetadata, .device = d[2]},
         "was not restored: reading what the controller has answered -5 (API code 4, step 0) ***"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        restoreErrors();
        // Built before the fault is set, and the library then called directly, so that the
        // restore's own reads are the ones to fail.
        rebuild();
        controller.fail(c.read);
        EXPECT_THAT(
            lib.setControllerConfiguration(controllerAddr, EnumConfigurationSource::Snapshot,
                                           Buffer(ByteView(snapshot))),
            HasCode(-5));
        controller.clearFaults();
        EXPECT_THAT(written(), IsEmpty());
        const std::string entries = restoreErrors();
        for (const char* record : {"record 1 of 3", "record 2 of 3", "record 3 of 3"}) {
            EXPECT_THAT(entries, HasSubstr(std::string(record) + ", the record saved from the "
                                                                 "drive at path"));
        }
        EXPECT_THAT(entries, HasSubstr(c.entry));
    }
}

}  // namespace
