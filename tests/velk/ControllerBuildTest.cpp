/*
 * Sets up a simulated controller, has the library build its tree of controllers, channels and
 * drives from it, and checks the resulting document. A test changes the simulator's state or
 * plants a fault, calls rebuild(), and then reads the document, the adapter's getters and
 * earlierRequests, which holds the requests that the build sent. Faults and settings outlast a
 * rebuild, so the order of steps within a test matters, and several tests rely on what an earlier
 * step left behind. Many faults are chosen by the number of a request, so they depend on the order
 * of requests that the first test pins down.
 */
#include "tests/support/CapturedStream.h"
#include "tests/velk/VelkTest.h"
#include "velk/controller/VelkAdapter.h"

namespace {

using namespace sim;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;
using testing::SizeIs;

// Positions in the configuration reply: the controller's unit comes first, its channel's next, and
// then the devices in the order in which a test adds them.
constexpr std::size_t kControllerUnit = 0, kChannelUnit = 1, kFirstDeviceUnit = 2;
// kUnitCount counts from the start of a whole reply and goes with falsify(); the other two count
// from the start of one unit and go with falsifyUnit(). That is why two of them can share offset
// 0.
constexpr Field kUnitCount = le16(0), kQualifier = le16(0), kPathLength = le16(4);

// Looks at direct children alone and keeps their order, so a comparison with ElementsAre also
// checks the order in which the build attached them.
std::vector<std::string> tagsBelow(const Element& element) {
    std::vector<std::string> tags;
    for (const Element& child : element.children) tags.push_back(child.tag);
    return tags;
}

// The document holds its values as text, so the IDs are made as strings: 3 gives "0", "1", "2",
// and 0 gives an empty list.
std::vector<std::string> numbersBelow(int count) {
    std::vector<std::string> numbers;
    for (int i = 0; i < count; ++i) numbers.push_back(std::to_string(i));
    return numbers;
}

using ControllerBuild = VelkTest;

// The two ports set here come back as the two SASPhy elements at the end of the controller's
// children, and the PCI function as pciFunction=1.
TEST_F(ControllerBuild, DescribesASasController) {
    controller.pci.function = 1;
    controller.ports = 2;
    rebuild();

    const Element element = controllerElement();
    EXPECT_THAT(element,
                Has("typeName=VelkAdapter mebralibType=7 controllerType=512 controllerStatus=0 "
                    "unattended=true UniqueID=1002 LDPath=00 recoveredConfigErrors=false"));
    EXPECT_THAT(element,
                Has("biosVersion='5.6-7 (8)' driverVersion='1.2-3 (4)' firmwareVersion=''"));
    EXPECT_THAT(element,
                Has("pciVendorID=8058 pciDeviceID=1024 pciSubVendorID=8058 pciSubDeviceID=256 "
                    "pciBus=3 pciDevice=2 pciFunction=1 physicalSlot=2"));
    EXPECT_THAT(element,
                Has("maxLogicalDrives=8 maxArrays=8 maxSpannedArrays=4 maxChannels=8 maxID=15 "
                    "maxDevicesPerArray=4 maxControllers=4 maxConfiguredDrives=6 maxGlobalSpares=2 "
                    "maxAssignedSparesPerArray=1 maxRaid0Members=4 maxRaid1Members=2 "
                    "maxRaid10Members=4 maxStripeSize=64 minStripeSize=16"));
    EXPECT_THAT(tagsBelow(element),
                ElementsAre("Channel", "AdapterFeatures", "Config", "SASPhy", "SASPhy"));
    EXPECT_THAT(element.only("Channel"), Has("channelID=0 transferSpeed=2147483647"));
    // The exact order matters beyond this test: others fail a request by its number. Number 1 asks
    // for the path, 2 for the capabilities, 3 for the configuration again and 4 is the inquiry.
    EXPECT_THAT(opsOf(earlierRequests),
                ElementsAre(Op::Configuration, Op::Capabilities, Op::Configuration, Op::Inquiry,
                            Op::DeviceList, Op::DriverConfig, Op::PhyInfo));

    // The getters must agree with the attributes above: 6, 2 and 1 are also maxConfiguredDrives,
    // maxGlobalSpares and maxAssignedSparesPerArray.
    EXPECT_EQ(adapter().getLimit(Limit::ConfiguredDrives), 6);
    EXPECT_EQ(adapter().getLimit(Limit::GlobalSpares), 2);
    EXPECT_EQ(adapter().getLimit(Limit::AssignedSparesPerArray), 1);
    EXPECT_EQ(adapter().getLimit(Limit::SimpleVolumes), 7);
}

// Runs one drive through each bus and speed. The port and multiplier port given to the drive show
// up for SATA behind SAS alone; on plain SAS and plain SATA sataPort stays at 2147483647. The last
// case passes an interface by number, and it must be built as a SCSI channel of the lower speed,
// without the Ultra320 flag.
TEST_F(ControllerBuild, ServesEachKindOfBus) {
    const struct {
        Interface interface;
        bool fast;
        const char *controller, *features, *channel, *drive;
        std::size_t phys;
    } cases[] = {
        {Interface::Sas, true, "maxID=15", "featUltra160Scsi=(absent)",
         "typeName=VelkSASChannel type=sas channelType=4 transferSpeed=401",
         "interfaceType=4 maxSpeed=401 negotiatedSpeed=401 wwn=5000000000020100 "
         "sataPort=2147483647",
         5},
        {Interface::Sas, false, "", "", "transferSpeed=400", "maxSpeed=400", 5},
        {Interface::SataOnSas, true, "maxID=15 driverVersion='1.2-3 (4)' biosVersion=''", "",
         "typeName=VelkSataOnSASChannel type=sata channelType=1 transferSpeed=301 ports=4",
         "interfaceType=1 maxSpeed=301 sataPort=2 sataMultiplierPort=1 wwn=0000000000000000", 0},
        {Interface::Sata, false, "maxID=3 driverVersion='' biosVersion=''", "",
         "typeName=VelkSATAChannel type=sata channelType=1 transferSpeed=300 ports=4",
         "interfaceType=1 maxSpeed=300 sataPort=2147483647", 0},
        {Interface::Scsi, true, "maxID=15 driverVersion=''",
         "featUltra160Scsi=1 featUltra320Scsi=1",
         "typeName=VelkSCSIChannel type=scsi channelType=0 transferSpeed=7 initiatorID=7",
         "interfaceType=0 maxSpeed=7 negotiatedSpeed=7", 0},
        {Interface{3}, false, "", "featUltra160Scsi=1 featUltra320Scsi=(absent)",
         "typeName=VelkSCSIChannel transferSpeed=6", "maxSpeed=6", 0},
    };
    Disk& disk = controller.addDisk({.id = 3, .port = 2, .multiplierPort = 1});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.channel);
        controller.interface = c.interface;
        // The channel's speed and the drive's are separate settings in the simulator, and the
        // cases expect both to change together.
        controller.fast = disk.fast = c.fast;
        rebuild();
        EXPECT_THAT(controllerElement(), Has(c.controller));
        EXPECT_THAT(document.only("AdapterFeatures"), Has(c.features));
        EXPECT_THAT(document.only("Channel"), Has(c.channel));
        EXPECT_THAT(elementOf(disk), Has(c.drive));
        EXPECT_THAT(document.all("SASPhy"), SizeIs(c.phys));
        // A build may only look: a request that fails, or one that could change something on the
        // controller, is an error on every bus.
        for (const Request& request : earlierRequests) {
            EXPECT_TRUE(request.succeeded && !changesSomething(request.op)) << request;
        }
    }
}

// Zero does not mean the same in each field: with maxSingles and maxMembers at 0 the build still
// reports 7 simple volumes and 4 RAID members, whereas raidLevels at 0 brings the array limits
// down to 0.
TEST_F(ControllerBuild, TakesFlagsAndLimitsFromTheCapabilities) {
    controller.capabilities = {.raidLevels = Capabilities::kRaid0 | Capabilities::kRaid10,
                               .maxSingles = 0,
                               .maxMembers = 0,
                               .memberSlots = 0,
                               .autoRebuild = true,
                               .flashing = false,
                               .lba64 = false};
    rebuild();
    // Compared as a whole rather than with Has, so that a flag which appears without its
    // capability fails the test too. RAID 1 and flashing are off here, and neither may leave an
    // attribute behind.
    const decltype(Element::attributes) flags = {{"featRaid0", "1"},
                                                 {"featRaid10", "1"},
                                                 {"featQuickInit", "1"},
                                                 {"featSimpleVolume", "1"},
                                                 {"featEnableHDDCache", "1"},
                                                 {"featAutoRebuild", "1"},
                                                 {"featMixedArrays", "1"},
                                                 {"featSasProtectSataArrays", "1"},
                                                 {"featSataProtectSasArrays", "1"},
                                                 {"featMarkArrayBootable", "1"},
                                                 {"featReactivateArray", "1"}};
    EXPECT_EQ(document.only("AdapterFeatures").attributes, flags);
    EXPECT_THAT(controllerElement(), Has("maxTotalRAIDMembers=4 maxSimpleVolumes=7"));
    EXPECT_EQ(adapter().getReservedSectorLayoutSize(), 228);
    EXPECT_EQ(adapter().getDefineArrayBlockSize(), 304);

    // The whole structure is assigned, so fields not named return to their defaults;
    // featFlashBios=1 below comes from that. Automatic rebuild is on, yet its flag must be absent,
    // since there is no RAID level to rebuild.
    controller.capabilities = {
        .raidLevels = 0, .maxSingles = 3, .memberSlots = 6, .autoRebuild = true};
    rebuild();
    EXPECT_THAT(controllerElement(),
                Has("maxLogicalDrives=0 maxArrays=0 maxSpannedArrays=0 maxDevicesPerArray=0 "
                    "maxConfiguredDrives=0 maxGlobalSpares=0 maxAssignedSparesPerArray=0 "
                    "maxTotalRAIDMembers=0 maxRaid0Members=0 maxRaid1Members=0 maxRaid10Members=0 "
                    "maxChannels=8 maxSimpleVolumes=3"));
    EXPECT_THAT(document.only("AdapterFeatures"),
                Has("featSimpleVolume=(absent) featEnableHDDCache=(absent) "
                    "featAutoRebuild=(absent) featQuickInit=(absent) featFlashBios=1"));
    EXPECT_EQ(adapter().getReservedSectorLayoutSize(), 252);
}

// The older field holds 9 during both builds. While the newer one gives 128, the 9 must be passed
// over; once the newer one is 0, the 9 is reported.
TEST_F(ControllerBuild, FallsBackOnTheOlderFieldForTheReservedSectors) {
    const Disk& disk = controller.addDisk();
    controller.reservedAtStart = 2;
    falsifyUnit(kControllerUnit, u8(0x43), 9);
    rebuild();
    EXPECT_THAT(elementOf(disk), Has("reservedSectorsAtStart=2 reservedSectorsAtEnd=128"));

    controller.reservedAtEnd = 0;
    rebuild();
    EXPECT_THAT(elementOf(disk), Has("reservedSectorsAtEnd=9"));
}

// Each case alters one ID of the default set. Another subsystem vendor changes just the model's
// name, while an unknown device or vendor leaves both the name and the driver empty.
TEST_F(ControllerBuild, NamesOnlyTheModelsItKnows) {
    const std::pair<Pci, const char*> cases[] = {
        {{}, "deviceName='Velk 400i' driverName=pelnor"},
        {{.subVendorId = 0x1234}, "deviceName='Velk 400'"},
        {{.deviceId = 0x0420}, "deviceName='Velk 420'"},
        {{.deviceId = 0x0999}, "deviceName='' driverName=''"},
        {{.vendorId = 0x1234}, "deviceName='' driverName=''"},
    };
    for (const auto& [pci, expected] : cases) {
        controller.pci = pci;
        EXPECT_THAT(rebuild().only("Controller"), Has(expected));
    }
}

// The path is taken from the second unit of the first reply, so a reply that counts one unit is as
// useless as a failed request. The controller stays in the tree with status 1 and an empty feature
// table, instead of being dropped.
TEST_F(ControllerBuild, ShowsAControllerThatDoesNotTellItsPathAsNotResponding) {
    const std::pair<const char*, std::function<void()>> faults[] = {
        {"request fails", [&] { controller.fail({.nth = 1}, ioctlError()); }},
        {"node does not open", [&] { controller.openError = EACCES; }},
        {"no second unit", [&] { falsify({Op::Configuration}, kUnitCount, 1); }},
        {"path too long", [&] { falsifyUnit(kChannelUnit, kPathLength, 49); }},
    };
    controller.addDisk();
    for (const auto& [why, cause] : faults) {
        SCOPED_TRACE(why);
        // Has to come before the cause: the causes are kept as functions so that each is set on a
        // controller without the previous one's fault.
        controller.clearFaults();
        cause();
        const Element element = rebuild().only("Controller");
        EXPECT_THAT(
            element,
            Has("controllerStatus=1 UniqueID=0 LDPath=0 physicalSlot=2147483647 maxID=0 "
                "maxArrays=0 maxSimpleVolumes=0 pciVendorID=0 driverName='' deviceName=''"));
        ASSERT_THAT(tagsBelow(element), ElementsAre("AdapterFeatures"));
        EXPECT_THAT(element.children[0].attributes, IsEmpty());
        // After a failure at the path nothing more is asked. The bound is not an equality because
        // a node that does not open receives no request at all.
        EXPECT_LE(earlierRequests.size(), 1u);
    }
}

// Unlike a controller that does not tell its path, one that fails at a later step disappears from
// the tree. The numbering keeps its gap: the second controller remains number 1 and does not move
// up to 0.
TEST_F(ControllerBuild, LeavesOutAControllerThatDoesNotDescribeItselfAndBuildsTheOthers) {
    addController({.host = 9}).addDisk();
    for (const int nth : {2, 3, 4}) {
        controller.fail({.nth = nth});
        EXPECT_THAT(rebuild().valuesOf("Controller", "controllerID"), ElementsAre("1")) << nth;
        // The count is four whichever of the requests fails, so a failure at the second or third
        // does not cut the sequence short.
        EXPECT_THAT(earlierRequests, SizeIs(4));
    }
    falsify({.op = Op::Configuration, .nth = 2}, kUnitCount, 1);
    EXPECT_THAT(rebuild().only("HardDrive"), Has("controllerID=1"));
    // With the first controller left out, the first adapter in the tree is the one on host 9.
    EXPECT_EQ(adapter().getIOCNumber(), 9);

    unsigned long count = 0;
    EXPECT_THAT(lib.getControllerCount(count), IsSuccess());
    // The count still includes the controller that the tree leaves out.
    EXPECT_EQ(count, 2u);
}

// The fixture's controller and the eight added make nine. The ninth is listed like the others, but
// its host number reads 0.
TEST_F(ControllerBuild, HasHostNumbersForTheFirstEightControllers) {
    for (int i = 1; i < 9; ++i) addController();
    EXPECT_THAT(rebuild().valuesOf("Controller", "controllerID"),
                ElementsAreArray(numbersBelow(9)));
    EXPECT_EQ(adapter(7).getIOCNumber(), 9);
    EXPECT_EQ(adapter(8).getIOCNumber(), 0);
}

TEST_F(ControllerBuild, GoesAsFarAsTheAdapterPageAllows) {
    controller.addDisk();
    controller.adapterStatus = 2;
    EXPECT_THAT(rebuild().only("Controller"), Has("controllerStatus=0 recoveredConfigErrors=true"));
    EXPECT_THAT(document.all("HardDrive"), SizeIs(1));

    controller.adapterStatus = 1;
    EXPECT_THAT(rebuild().only("Controller"), Has("controllerStatus=1 deviceName='Velk 400i'"));
    EXPECT_THAT(tagsBelow(controllerElement()), ElementsAre("AdapterFeatures", "Config"));

    // The adapter status is still 1 here, yet controllerStatus is 0 and the slot is unknown: with
    // this qualifier neither is taken from the page. The channels are missing all the same.
    falsifyUnit(kChannelUnit, kQualifier, 0);
    EXPECT_THAT(rebuild().only("Controller"), Has("controllerStatus=0 physicalSlot=2147483647"));
    EXPECT_THAT(tagsBelow(controllerElement()), ElementsAre("AdapterFeatures", "Config"));
}

// The order is by falling channel number, not by reversed arrival: drives arrive on 3, 1, 3, 7,
// and the channels come out as 7, 3, 1, with both drives of channel 3 under one element. Channel 8
// lies just past the eight that a controller has, so its drive is reported and left out.
TEST_F(ControllerBuild, ListsChannelsInReverseAndReportsADeviceWithoutOne) {
    for (const int channel : {3, 1, 3, 7}) controller.addDisk({.channel = channel});
    controller.addDisk({.channel = 8, .id = 5});

    EXPECT_EQ(diagnosticsOf(0, [&] { rebuild(); }),
              "Driver reported a device on a nonexistent channel: Bus 8, ID 5\n");
    EXPECT_THAT(document.valuesOf("Channel", "channelID"), ElementsAre("7", "3", "1"));
    EXPECT_THAT(document.valuesOf("HardDrive", "channelID"), ElementsAre("7", "3", "3", "1"));
}

TEST_F(ControllerBuild, WithoutADeviceListKeepsOnlyAParallelChannel) {
    // Only in the second reply is this the channel's path, which is then too long to be asked.
    falsify({.op = Op::Configuration, .nth = 2}, kPathLength.at(4 + 108), 47);
    EXPECT_THAT(rebuild().only("Controller").all("Channel"), IsEmpty());
    EXPECT_THAT(opsOf(earlierRequests), testing::Not(testing::Contains(Op::DeviceList)));

    controller.fail({Op::DeviceList});
    EXPECT_THAT(rebuild().all("Channel"), IsEmpty());

    // Faults are not cleared in between, so this build has no device list either. The SATA channel
    // is kept, but the drive added to it does not appear below.
    controller.interface = Interface::Sata;
    controller.addDisk();
    EXPECT_THAT(rebuild().only("Channel").children, IsEmpty());
    EXPECT_THAT(controllerElement(), Has("maxID=15"));
}

// Of the page sizes, 1, 2 and 18 divide the 72 units evenly, so the last page is full and its
// length does not show that the list has ended; 7 and 10 leave a last page of two units.
TEST_F(ControllerBuild, FindsEveryDriveOfAPagedConfiguration) {
    controller.addDisks(70);
    // The controller and its channel make 72 units, so that some page sizes end on a full page.
    for (const int unitsPerPage : {1, 2, 7, 10, 18}) {
        controller.capabilities.unitsPerPage = unitsPerPage;
        EXPECT_THAT(rebuild().valuesOf("HardDrive", "deviceID"), ElementsAreArray(numbersBelow(70)))
            << unitsPerPage;
    }
    // The device list arrives 32 drives at a time, so 70 drives take three requests: 32, 32 and 6.
    EXPECT_EQ(std::ranges::count(opsOf(earlierRequests), Op::DeviceList), 3);

    // The first configuration request asks for the path, so the fourth is the third page of 18.
    // The two pages before it hold 16 drives beside the controller and channel, and then 18; the
    // build keeps these and goes on.
    controller.fail({.op = Op::Configuration, .nth = 4});
    EXPECT_THAT(rebuild().all("HardDrive"), SizeIs(16 + 18));
    controller.fail({.op = Op::DeviceList, .nth = 2});
    EXPECT_THAT(rebuild().all("HardDrive"), SizeIs(32));
}

// Both lists claim 65535 entries where there are five units and three drives, so the count alone
// cannot end the reading. Even a page size of 0 must lead to an end, with each drive found once.
TEST_F(ControllerBuild, NeverTakesADriveTwiceFromListsThatClaimTooMuch) {
    controller.addDisks(3);
    falsify({Op::Configuration}, kUnitCount, 0xFFFF);
    falsify({Op::DeviceList}, kUnitCount, 0xFFFF);
    for (const int unitsPerPage : {0, 2, 18}) {
        controller.capabilities.unitsPerPage = unitsPerPage;
        EXPECT_THAT(rebuild().valuesOf("HardDrive", "deviceID"), ElementsAre("0", "1", "2"))
            << unitsPerPage;
    }
}

// The first drive and the tape have path lengths that cannot be used, and the second drive has an
// altered byte at 0x3C. The third drive, ID 2, is untouched and must survive its neighbours.
TEST_F(ControllerBuild, SkipsUnitsItCannotAddressOrDoesNotKnow) {
    controller.addDisks(3);
    controller.addDevice(kTape);
    falsifyUnit(kFirstDeviceUnit, kPathLength, 47);
    falsifyUnit(kFirstDeviceUnit + 1, u8(0x3C), 5);
    falsifyUnit(kFirstDeviceUnit + 3, kPathLength, 0xFFFF);

    EXPECT_THAT(rebuild().only("Channel").children, ElementsAre(Has("deviceID=2")));
    // The skipped units must not be addressed at all, rather than addressed in vain.
    for (const Request& request : earlierRequests) EXPECT_TRUE(request.succeeded) << request;
}

// Numbers follow the logical ID, not the order of arrival: 0xA0 becomes enclosure 0 although 0xB0
// was added first. The second enclosure with 0xA0 gets no number, so its drive has no enclosure.
// The null entry is an empty slot, which puts the first drive into slot 1.
TEST_F(ControllerBuild, NumbersEnclosuresByLogicalIdAndEachOnlyOnce) {
    const auto disks = controller.addDisks(3);
    controller.addSes({nullptr, disks[0]}).logicalId = 0xB0;
    controller.addSes({disks[1]}).logicalId = 0xA0;
    controller.addSes({disks[2]}).logicalId = 0xA0;
    rebuild();
    EXPECT_THAT(elementOf(*disks[0]), Has("enclosureID=1 slotID=1"));
    EXPECT_THAT(elementOf(*disks[1]), Has("enclosureID=0 slotID=0"));
    EXPECT_THAT(elementOf(*disks[2]), Has("enclosureID=2147483647"));
}

TEST_F(ControllerBuild, SurvivesTheFailureOfAnyOneRequestAndFreesWhatItMade) {
    const auto disks = controller.addDisks(5);
    Array& mirror = controller.addArray(Level::Raid1, {disks[0], disks[1]});
    controller.startTask(mirror, TaskKind::Rebuild, 1);
    controller.makeSpare(*disks[2]);
    controller.makeSingle(*disks[3]);
    controller.addDevice(kTape, {.vendor = "KAVREL"});
    controller.addSes(disks);
    controller.addSafte(disks);
    rebuild();
    // The number of objects alive with one complete tree, as the measure for the end of the test.
    const std::uint32_t nodes = globalRaidObjectCounter;

    // The size is read once, before the loop, because each rebuild in the body replaces
    // earlierRequests. Nothing is asserted about the damaged trees: they have to be built and
    // released without a crash.
    for (int nth = earlierRequests.size(); nth > 0; --nth) {
        controller.fail({.nth = nth}, ioctlError());
        diagnosticsOf(0, [&] { rebuild(); });
        controller.clearFaults();
    }
    rebuild();
    // The tree is again the complete one, so a node lost in any of the failed builds would make
    // the counter higher than before.
    EXPECT_EQ(globalRaidObjectCounter, nodes);
}

TEST_F(ControllerBuild, AnnouncesWhatItMakesOnRequest) {
    controller.addDisk();
    controller.addDevice(kCdRom);
    // Compared as a whole text, so the order of creation counts and a further line would fail: the
    // feature table is announced before the adapter that it belongs to, and the channel before its
    // drives.
    EXPECT_EQ(diagnosticsOf(0x1, [&] { rebuild(); }),
              "new AdapterFeatures\nnew VelkAdapter\nnew VelkConfig\nnew VelkSASChannel\n"
              "new VelkHardDrive\nnew VelkCDROMDrive\n");

    // One rebuild shows both ends of an object's life, since the old tree is destroyed as the new
    // one is made. The order of these lines is left open.
    const std::string lives = diagnosticsOf(0x30, [&] { rebuild(); });
    for (const std::string name : {"Adapter", "Config", "SASChannel", "HardDrive", "CDROMDrive"}) {
        EXPECT_THAT(lives, testing::HasSubstr("Constructing Velk" + name + "\n"));
        EXPECT_THAT(lives, testing::HasSubstr("Destructing Velk" + name + "\n"));
    }
}

// The set holds one device for each class in the table below, plus a mirror for the logical drive,
// so that no class goes unexercised on any bus.
TEST_F(ControllerBuild, AnnouncesEveryClassOfTheFamilyOnEachBus) {
    const std::vector<Disk*> disks = controller.addDisks(2);
    controller.addArray(Level::Raid1, disks);
    controller.addDevice(kTape);
    controller.addDevice(kChanger);
    controller.addSafte({disks[0]});
    controller.addSes({disks[1]});
    // A logical drive is made by the build of its unit, which announces nothing.
    const struct {
        std::string name;
        bool announced = true;
    } everywhere[] = {
        {"Config"},      {"Adapter"},   {"HardDrive"},           {"TapeDrive"},
        {"OtherDevice"}, {"Enclosure"}, {"SES2EnclosureDevice"}, {"BasicLogicalDrive", false}};
    const std::pair<Interface, std::string> channels[] = {
        {Interface::Sas, "SASChannel"},
        {Interface::SataOnSas, "SataOnSASChannel"},
        {Interface::Sata, "SATAChannel"},
        {Interface::Scsi, "SCSIChannel"}};
    for (const auto& [interface, channel] : channels) {
        SCOPED_TRACE(channel);
        controller.interface = interface;
        rebuild();
        // The tree of the same bus goes as the next one comes.
        const std::string lines = diagnosticsOf(0x31, [&] { rebuild(); });
        EXPECT_THAT(lines, testing::HasSubstr("new Velk" + channel + "\n"));
        for (const auto& [name, announced] : everywhere) {
            // Checks both directions: an announced class must have its line, and the logical drive
            // must not. The prefix and the line break keep one name from matching inside another,
            // as SASChannel would in SataOnSASChannel.
            EXPECT_EQ(lines.find("new Velk" + name + "\n") != std::string::npos, announced) << name;
        }
        for (const auto& [name, announced] : everywhere) {
            for (const std::string form : {"Constructing Velk", "Destructing Velk"}) {
                EXPECT_THAT(lines, testing::HasSubstr(form + name + "\n"));
                EXPECT_THAT(lines, testing::HasSubstr(form + channel + "\n"));
            }
        }
    }
}

// Clearing RAID 0 on the copy must leave the original's flag set. The copy does not take over the
// flags either: it lacks RAID 1, which was not set on it.
TEST_F(ControllerBuild, ACopyOfAControllerDoesNotShareItsFeatureTable) {
    rebuild();
    VelkAdapter copy(adapter());
    copy.setFeature(FeatureEnum::featRaid0, 0);
    EXPECT_EQ(copy.getPath(), (_LDTree{0, 0}));
    EXPECT_FALSE(copy.hasFeature(FeatureEnum::featRaid1));
    EXPECT_TRUE(adapter().hasFeature(FeatureEnum::featRaid0));
}

}  // namespace
