/*
 * Lets the library build its tree of devices from a simulated controller and checks the attributes
 * of drives, tapes and other devices in the resulting document. Tests shape the disks and the
 * interface, or falsify and fail single replies, then call rebuild() and pick elements with
 * elementOf(), only(), all() or valuesOf(). What was learnt in one rebuild can affect the next, as
 * with a serial number that could not be read, so the order of faults and rebuilds matters.
 */
#include <functional>

#include "tests/velk/VelkTest.h"
#include "velk/device/VelkHardDrive.h"

namespace {

using namespace sim;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

using DeviceBuild = VelkTest;

TEST_F(DeviceBuild, DescribesASasDisk) {
    // The product name has 16 characters, of which the model shows 14.
    Disk& disk = controller.addDisk({.channel = 1, .id = 9, .product = "0123456789ABCDEF"});
    disk.writeCache = disk.predictsFailure = true;
    // Each phy becomes a child element with an address of its own, here ending in 100 and 101.
    disk.phys = 2;
    rebuild();

    EXPECT_THAT(
        elementOf(disk),
        Has("typeName=VelkHardDrive state=0 size=143374000 LDPath=001 vendor='NORVANE ' "
            "model=0123456789ABCD firmwareLevel=0100 serialNumber=SN0001 fruNumber=none "
            "pfaError=true pfaSupported=true writeCacheEnable=0 writeCacheEnableSupported=true "
            "I_T_nexusLossTime=2000 I_T_nexusLossTimeChangeable=true arrayUniqueID=0 "
            "configuredSingle=false rebuildCandidate=false"));
    EXPECT_THAT(elementOf(disk).children,
                ElementsAre(Has("channelID=1 deviceID=9 SASaddress=5000000000020100"),
                            Has("channelID=1 deviceID=9 SASaddress=5000000000020101")));

    // Without the capability the drive's cache state is no longer told: the value turns from 0 to
    // 4, although the disk itself is unchanged.
    controller.capabilities.cacheSettings = false;
    rebuild();
    EXPECT_THAT(elementOf(disk), Has("writeCacheEnable=4 writeCacheEnableSupported=false"));
}

// The port page's request has one byte for its length, room for the descriptors of 4 phys.
TEST_F(DeviceBuild, ListsThePhysThatWereReadAndAllThatFit) {
    Disk& disk = controller.addDisk({.id = 5});
    const std::vector<std::string> firstFour = {"5000000000020100", "5000000000020101",
                                                "5000000000020102", "5000000000020103"};
    // The counts lie on both sides of the limit: 1 and 4 are listed in full, and from 5 on the
    // first four remain.
    for (const int phys : {1, 4, 5, 6, 8, 255}) {
        SCOPED_TRACE(phys);
        disk.phys = phys;
        rebuild();
        std::vector<std::string> listed;
        for (const Element& phy : elementOf(disk).children) listed.push_back(phy["SASaddress"]);
        EXPECT_EQ(listed, std::vector(firstFour.begin(), firstFour.begin() + std::min(phys, 4)));
        // A buffer of more than 255 bytes could not be named in the one-byte length, so every mode
        // sense request is held against that, however many phys the disk has.
        for (const Request& request : earlierRequests) {
            if (request.op != Op::ModeSense) continue;
            EXPECT_LE(request.data.size(), 255u) << request;
        }
    }
}

TEST_F(DeviceBuild, TakesTheAddressFromTheRecordOnlyWhereTheDriveGivesNone) {
    const Disk& sas = controller.addDisk();
    Disk& silent = controller.addDisk();
    const Disk& sata = controller.addDisk({.sata = true});
    // Only the page list and the serial number page are left, so this drive gives no address
    // itself.
    silent.vpdPages = {0x00, 0x80};
    for (const std::size_t record : {0, 1, 2}) {
        // The list has a head of 4 bytes and records of 32, with the address at byte 24. Record 1
        // thus has it at 4 + 32 + 24 = 60. The last digit tells the records apart: E0 must not
        // show up, since the first drive gives its own address.
        falsify({Op::DeviceList}, be64(4 + 32 * record + 24), 0x5123456789ABCDE0 + record);
    }
    falsify({Op::DeviceList}, u8(4 + 6), 2);
    rebuild();

    EXPECT_THAT(elementOf(sas),
                Has("wwn=5000000000020100 maxSpeed=2147483647 negotiatedSpeed=401"));
    EXPECT_THAT(elementOf(silent), Has("wwn=5123456789ABCDE1"));
    EXPECT_THAT(elementOf(sata),
                Has("wwn=5123456789ABCDE2 interfaceType=1 maxSpeed=301 I_T_nexusLossTime=0"));
    EXPECT_THAT(elementOf(sata).children, SizeIs(1));
}

TEST_F(DeviceBuild, ReachesADiskOnAParallelBusByItsTrueId) {
    const Disk& disk = controller.addDisk({.id = 3, .reportedId = 1});
    for (const Interface interface : {Interface::Scsi, Interface::Sata}) {
        controller.interface = interface;
        EXPECT_THAT(rebuild().only("HardDrive"), Has("deviceID=3 LDPath=001"));
        // The physical path ends in the true ID 3, not in the 1 that the disk reports.
        EXPECT_EQ(objectOf(disk).getPhysicalPath(), (_LDTree{0, 0, 0, 0, 3}));
    }
}

// Its unit page names the ID of the drive in front of it, so that taking that ID would show the
// other drive twice, and send a change of either to the wrong one. A reply that carries no ID is
// no answer either, and least of all ID 0.
TEST_F(DeviceBuild, LeavesOutADiskOrSpareWhoseTrueIdCannotBeHad) {
    controller.addDisk({.id = 0});
    Disk& behind = controller.addDisk({.id = 3, .reportedId = 0});
    Disk& spare = controller.addDisk({.id = 4, .reportedId = 0});
    controller.makeSpare(spare);
    behind.partition();
    // Wrapped in std::function because the loop below lists both lambdas together, and two lambdas
    // never share a type.
    const std::function<void(int)> failTrueId = [&](int nth) {
        controller.fail({.op = Op::TrueId, .nth = nth});
    };
    const std::function<void(int)> emptyTrueId = [&](int nth) {
        controller.alter({.op = Op::TrueId, .nth = nth},
                         [](const Request&, Reply& reply) { reply.data.clear(); });
    };
    for (const Interface interface : {Interface::Scsi, Interface::Sata}) {
        for (const auto& tellNothing : {failTrueId, emptyTrueId}) {
            SCOPED_TRACE(static_cast<int>(interface));
            controller.interface = interface;
            controller.clearFaults();
            // The first TrueId request is for disk 0 and is answered. The second and third are for
            // the disk and the spare behind it, which must both be missing from the tree.
            tellNothing(2);
            tellNothing(3);
            EXPECT_THAT(rebuild().all("HardDrive"),
                        ElementsAre(Has("deviceID=0 LDPath=001 state=0")));
        }
    }

    // The faults of the last round are not cleared, yet all three drives appear: on this interface
    // the tree does not hang on the answer to TrueId.
    controller.interface = Interface::Sas;
    EXPECT_THAT(rebuild().all("HardDrive"), SizeIs(3));
}

TEST_F(DeviceBuild, FindsTheSerialNumberWhereTheMakerKeepsIt) {
    const Disk& own = controller.addDisk({.vendor = "KAVREL", .serial = " K12", .fru = " 39R"});
    // For this vendor the serial number is the first 8 characters. The same 20 characters from a
    // disk of the default vendor are kept whole, apart from the blanks around them.
    const Disk& cut = controller.addDisk({.vendor = "SEAGATE", .serial = "3KS0ABCD000076543210"});
    const Disk& whole = controller.addDisk({.serial = "  3KS0ABCD000076543210 "});
    Disk& none = controller.addDisk();
    none.vpdPages = {0x00};
    const Disk& older = controller.addDisk({.serial = "OLD42", .oneByteInquiryLength = true});
    rebuild();
    EXPECT_THAT(elementOf(older), Has("serialNumber=OLD42"));
    EXPECT_THAT(elementOf(own), Has("serialNumber=K12 fruNumber=39R"));
    EXPECT_THAT(elementOf(cut), Has("serialNumber=3KS0ABCD fruNumber=none"));
    EXPECT_THAT(elementOf(whole), Has("serialNumber=3KS0ABCD000076543210"));
    // A drive that does not offer the page has an empty serial number, while a request that fails
    // gives "none".
    EXPECT_THAT(elementOf(none), Has("serialNumber=''"));

    // For this drive the serial and the FRU number come with its second inquiry, so that one
    // failure loses both.
    controller.fail({.op = Op::Inquiry, .device = &own, .nth = 2});
    rebuild();
    EXPECT_THAT(elementOf(own), Has("serialNumber=none fruNumber=none"));
}

TEST_F(DeviceBuild, DoesNotAskAgainForASerialNumberThatFailed) {
    const auto disks = controller.addDisks(2);
    controller.fail({Op::Vpd, disks[0]});
    rebuild();
    controller.clearFaults();
    // The fault is gone by now, and "none" shows that the first result was kept. The other disk is
    // read as usual.
    EXPECT_THAT(rebuild().valuesOf("HardDrive", "serialNumber"), ElementsAre("none", "SN0002"));
}

TEST_F(DeviceBuild, OnlyAFreeDiskChangesStateForItsPartitionTable) {
    const auto disks = controller.addDisks(8);
    Array& mirror = controller.addArray(Level::Raid1, {disks[0], disks[1]}, {.id = 77});
    // A spare bound to an array takes that array's ID. The one made without an array shows
    // 4294967295, which is all 32 bits set.
    controller.makeSpare(*disks[2], &mirror);
    controller.makeSpare(*disks[3]);
    controller.makeSingle(*disks[4]);
    controller.failDisk(*disks[5]);
    disks[6]->partition();
    EXPECT_THAT(rebuild().valuesOf("HardDrive", "state"),
                ElementsAre("1", "1", "4", "4", "1", "2", "6", "0"));
    EXPECT_THAT(document.valuesOf("HardDrive", "arrayUniqueID"),
                ElementsAre("77", "77", "77", "4294967295", "4101", "0", "0", "0"));

    // Sense key 3 is a medium error. A partition table that cannot be read counts as a partition:
    // the last disk, the one free so far, goes from 0 to 6, and the others keep their state.
    controller.fail({Op::Read}, checkCondition(3, 0x11));
    EXPECT_THAT(rebuild().valuesOf("HardDrive", "state"),
                ElementsAre("1", "1", "4", "4", "1", "2", "6", "6"));
    EXPECT_THAT(document.all("HardDrive", "OSPartition=true"), SizeIs(8));
}

TEST_F(DeviceBuild, KnowsSizesBeyond31And32Bits) {
    // This size needs the 32nd bit and would be negative in a signed 32-bit number.
    controller.addDisk({.blocks = 3'907'029'168});
    controller.addDisk({.blocks = (1ull << 33) + 5});
    EXPECT_THAT(rebuild().valuesOf("HardDrive", "size"), ElementsAre("3907029168", "8589934597"));

    controller.capabilities.lba64 = false;
    // Without 64-bit block addresses only the low 32 bits arrive: 2^33 + 5 becomes 5.
    EXPECT_THAT(rebuild().valuesOf("HardDrive", "size"), ElementsAre("3907029168", "5"));
}

TEST_F(DeviceBuild, CoercesEveryDiskThatIsNotPartitioned) {
    controller.capabilities.coercion = true;
    const auto members = controller.addDisks(2);
    controller.addArray(Level::Raid1, members);
    controller.addDisk({.blocks = 195'312'500});
    // Coercion rounds down to whole steps of 100,000,000 bytes, or 195,312.5 blocks. 195,312,500
    // blocks are exactly 1000 steps and stay as they are, and one block more falls back to the
    // same size. The partitioned disk keeps its 143,374,000.
    controller.addDisk({.blocks = 195'312'501});
    controller.addDisk({.blocks = 1ull << 60});
    controller.addDisk().partition();

    EXPECT_THAT(rebuild().valuesOf("HardDrive", "size"),
                ElementsAre("143359375", "143359375", "195312500", "195312500",
                            "1152921504606835937", "143374000"));
    EXPECT_EQ(objectOf(*members[0]).getNonCoercedSize(), 143'374'000u);
}

TEST_F(DeviceBuild, GivesEveryOtherKindOfDeviceItsClass) {
    controller.interface = Interface::Scsi;
    controller.addDevice(kTape, {.vendor = "KAVREL", .serial = "T1"});
    controller.addDevice(kTape, {.lun = 2, .fast = false});
    controller.addDevice(kCdRom, {.vendor = "KAVREL", .product = "0123456789ABCDEF"});
    // Types 8 and 10 become other devices. Nothing is expected for 11, 12 and 14, which are left
    // out of the tree.
    for (const int type : {8, 10, 11, 12, 14}) controller.addDevice(type);

    EXPECT_THAT(
        rebuild().only("Channel").children,
        ElementsAre(
            Has("typeName=VelkTapeDrive state=3 serialNumber='T1      ' fruNumber='FRU-4471    '"),
            Has("typeName=VelkTapeDrive serialNumber=none maxSpeed=6 sataPort=2147483647"),
            Has("typeName=VelkCDROMDrive model=0123456789ABCD serialNumber=none maxSpeed=7"),
            Has("typeName=VelkOtherDevice deviceType=8"),
            Has("typeName=VelkOtherDevice deviceType=10")));
}

TEST_F(DeviceBuild, LeavesOutADeviceThatDoesNotAnswerOrIsNotListed) {
    controller.interface = Interface::SataOnSas;
    controller.fail({Op::Inquiry, &controller.addDisk()});
    controller.fail({Op::Inquiry, &controller.addDevice(kTape)});
    // Two more reasons to be left out: these answer, but under an ID that is not the one they are
    // listed by.
    controller.addDisk({.reportedId = 40});
    controller.addDevice(kCdRom, {.reportedId = 41});
    EXPECT_THAT(rebuild().only("Channel").children, IsEmpty());

    controller.addDevice(kCdRom, {.port = 3});
    EXPECT_THAT(rebuild().only("Channel").children, ElementsAre(Has("sataPort=3")));
}

}  // namespace
