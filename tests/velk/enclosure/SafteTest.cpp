/*
 * Tests the lights, identifies and slot checks of SAF-TE shelves against a simulated controller
 * that records what each shelf was sent. A running identify puts a hold on its drive's slot, which
 * a refresh leaves dark, and it is also a refresh that ends the identifies whose time is up. Holds
 * belong to the drive and outlast a rebuild. Slot checks read from the shelves themselves and
 * compare with what the last complete check stored.
 */
#include "simulator/Sandbox.h"
#include "tests/support/CapturedStream.h"
#include "tests/support/FailingAllocations.h"
#include "tests/velk/VelkTest.h"
#include "velk/device/VelkHardDrive.h"
#include "velk/enclosure/VelkEnclosure.h"
#include "velk/enclosure/VelkSafteManager.h"

namespace {

using namespace sim;
using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// A slot's lights take three bytes. kReady is kNoError with 0x80 added, and kDark is what an empty
// or a held slot is sent.
const Bytes kDark{0, 0, 0}, kNoError{0x01, 0, 0}, kReady{0x81, 0, 0};

/// No drive is in the slot that has its ID as its number.
struct Safte : VelkTest {
    Safte() {
        controller.interface = Interface::Scsi;
        sandbox::freezeClock();
    }

    // Goes through the library, whereas refresh and slotsChanged call the manager directly.
    Ret identify(const Disk* disk, bool on = true) {
        return lib.identifyDevice(addrOf(*disk),
                                  on ? EnumIdentifyOption::On : EnumIdentifyOption::Off);
    }
    Ret refresh() { return VelkSafteManager::updateSafteLights(&adapter(), nullptr); }
    bool slotsChanged() { return VelkSafteManager::detectSlotEvents(&adapter()); }

    // Must be declared before shelf, which takes its drives from here. Lists of lights below run
    // by slot, so they show drive 2, drive 0, the empty slot and drive 1.
    const std::vector<Disk*> disks = controller.addDisks(3);
    SafteEnclosure& shelf = controller.addSafte({disks[2], disks[0], nullptr, disks[1]},
                                                {.product = "Rookery S6 Extra"});
};

TEST_F(Safte, AppearsWithItsSlots) {
    const std::string lines = diagnosticsOf(0x11, [&] { rebuild(); });

    const Element enclosure = elementOf(shelf);
    EXPECT_THAT(enclosure,
                Has("typeName=VelkEnclosure deviceType=3 state=3 vendor='NORVANE ' "
                    "model='Rookery S6 Ext' serialNumber=none fruNumber='' safteDataValid=true"));
    EXPECT_THAT(enclosure.children, ElementsAre(Has("slotCount=4 fanCount=2"),
                                                Has("slot0=2 slot1=0 slot2=255 slot3=1")));
    EXPECT_THAT(lines, HasSubstr("new VelkEnclosure\nConstructing VelkEnclosure\n"));
}

TEST_F(Safte, WithoutItsRecordsIsKeptButGetsNoLights) {
    const Device& plainProcessor = controller.addDevice(kProcessor);
    const Device& mute = controller.addSafte({});
    // One lost record is enough to make the shelf's data as a whole invalid.
    controller.fail({.op = Op::ReadBuffer, .device = &shelf, .nth = 2});
    controller.fail({Op::Inquiry, &mute});
    rebuild();

    EXPECT_THAT(refresh(), IsSuccess());

    EXPECT_THAT(controller.log, IsEmpty());
    // The shelf that fails its inquiry gets no object at all; the other two devices stay, without
    // slots.
    EXPECT_THAT(document.all("Enclosure"), testing::SizeIs(2));
    for (const Device* device : {&plainProcessor, static_cast<const Device*>(&shelf)}) {
        EXPECT_THAT(elementOf(*device), Has("safteDataValid=false"));
        EXPECT_THAT(elementOf(*device).children, IsEmpty());
    }
}

TEST_F(Safte, ShowsEachStateInItsDrivesSlot) {
    using enum EnumPhysicalDeviceState;
    // A predicted failure takes 0x01 out of the first byte, puts 0x40 in and keeps the rest:
    // rebuilding goes from 0x05 to 0x44, failed from 0x02 to 0x42. A hot spare differs from an
    // online drive in the second byte alone, and a partitioned drive looks like an online one.
    const struct {
        EnumPhysicalDeviceState state;
        Bytes sound, predictingFailure;
    } cases[] = {
        {Ready, {0x81, 0, 0}, {0xC0, 0, 0}},      {Online, {0x01, 0, 0}, {0x40, 0, 0}},
        {Failed, {0x02, 0, 0}, {0x42, 0, 0}},     {HotSpare, {0x01, 1, 0}, {0x40, 1, 0}},
        {Rebuilding, {0x05, 0, 0}, {0x44, 0, 0}}, {Partitioned, {0x01, 0, 0}, {0x40, 0, 0}},
    };
    disks[1]->predictsFailure = true;
    rebuild();
    for (const auto& c : cases) {
        objectOf(*disks[0]).updateState(c.state);
        objectOf(*disks[1]).updateState(c.state);
        EXPECT_THAT(refresh(), IsSuccess());
        EXPECT_THAT(shelf.lights, ElementsAre(kReady, c.sound, kDark, c.predictingFailure));
    }

    EXPECT_THAT(VelkSafteManager::clearSafteLights(&adapter(), nullptr), IsSuccess());
    // Clearing sends "no error" to the occupied slots, even to the one whose drive predicts its
    // failure.
    EXPECT_THAT(shelf.lights, ElementsAre(kNoError, kNoError, kDark, kNoError));
}

TEST_F(Safte, IdentifiesTheDrivesSlotAndHoldsItsOtherLights) {
    rebuild();

    EXPECT_THAT(identify(disks[1]), IsSuccess());
    EXPECT_THAT(shelf.identifiedSlots, ElementsAre(3));
    // One byte for the operation and three for each of four slots make 13. Slot 3 begins at 1 + 3
    // * 3 = 10, where the 1 stands.
    EXPECT_EQ(controller.writes().at(0).data, (Bytes{0x10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0}));

    refresh();
    EXPECT_THAT(shelf.lights, ElementsAre(kReady, kReady, kDark, kDark));

    EXPECT_THAT(identify(disks[1], false), IsSuccess());
    EXPECT_THAT(shelf.identifiedSlots, IsEmpty());
    // Ending the identify lifts the hold and writes this drive's state at once; the same write
    // carries zeros for the other slots.
    EXPECT_THAT(shelf.lights, ElementsAre(kDark, kDark, kDark, kReady));
}

TEST_F(Safte, EndsAnIdentifyAfterFifteenMinutes) {
    rebuild();
    EXPECT_EQ(VelkSafteManager::getKey(&objectOf(*disks[1])), "Adapter0,serial=SN0002")
        << "by what the drive is, not by the port it sits at";
    lib.identifyDevice(controllerAddr, EnumIdentifyOption::On);
    sandbox::advanceClock(100s);
    identify(disks[1]);
    rebuild();

    // Now 900 seconds after the first start and 800 after the second. Nothing ends yet, as the
    // limit itself still counts as running.
    sandbox::advanceClock(800s);
    refresh();
    EXPECT_THAT(shelf.identifiedSlots, ElementsAre(0, 1, 3));

    // At 901 seconds slots 0 and 1 end, while slot 3 is at 801 and stays held.
    sandbox::advanceClock(1s);
    refresh();
    EXPECT_THAT(shelf.identifiedSlots, ElementsAre(3)) << "that one was started again";
    EXPECT_THAT(shelf.lights, ElementsAre(kReady, kReady, kDark, kDark));

    // A start that lies in the future counts as expired. The refresh names drive 0, yet drive 1's
    // identify ends too: expired ones are ended whichever drive is asked for.
    sandbox::freezeClock(sandbox::now() - 1h);
    VelkSafteManager::updateSafteLights(&adapter(), &objectOf(*disks[0]));
    EXPECT_THAT(shelf.identifiedSlots, IsEmpty()) << "the clock went back";
}

TEST_F(Safte, EndsExpiredIdentifiesOneAfterAnother) {
    constexpr int kSlotOperation = 0x12, kLights = 0x10;
    rebuild();
    lib.identifyDevice(controllerAddr, EnumIdentifyOption::On);
    sandbox::advanceClock(901s);
    controller.clearLog();

    refresh();

    Bytes actions;
    for (const Request& request : controller.writes()) actions.push_back(request.data.at(0));
    // Ending an identify takes a slot operation and a write of the lights, and the refresh's own
    // write follows at the end: 3 * 2 + 1 = 7.
    EXPECT_THAT(actions, ElementsAre(kSlotOperation, kLights, kSlotOperation, kLights,
                                     kSlotOperation, kLights, kLights));
    EXPECT_THAT(shelf.identifiedSlots, IsEmpty());
    EXPECT_THAT(shelf.lights, ElementsAre(kReady, kReady, kDark, kReady));
}

// Ending them reads the records anew in the refresh that is still going through the old ones.
TEST_F(Safte, ARefreshGoesOnWhenEndingAnExpiredIdentifyFails) {
    rebuild();
    lib.identifyDevice(controllerAddr, EnumIdentifyOption::On);
    sandbox::advanceClock(901s);
    controller.fail({Op::WriteBuffer});

    EXPECT_THAT(refresh(), IsSuccess());

    EXPECT_THAT(shelf.identifiedSlots, ElementsAre(0, 1, 3)) << "none could be ended";
}

TEST_F(Safte, AnIdentifyThatIsNotTakenChangesNoHold) {
    const Disk& outside = controller.addDisk();
    rebuild();
    identify(disks[0]);
    controller.fail({Op::WriteBuffer});

    EXPECT_THAT(identify(&outside), HasCode(-9));
    EXPECT_THAT(identify(disks[0], false), HasCode(-9));
    EXPECT_THAT(identify(disks[1]), HasCode(-9));
    EXPECT_THAT(refresh(), IsSuccess());

    controller.clearFaults();
    refresh();
    // Slot 1 is dark because the failed switch-off left its hold in place; slot 3 is lit because
    // the failed switch-on never made one.
    EXPECT_THAT(shelf.lights, ElementsAre(kReady, kDark, kDark, kReady));
}

TEST_F(Safte, NamesOnlyTheDrivesOfItsOwnChannel) {
    controller.interface = Interface::Sas;
    Disk& namesake = controller.addDisk({.channel = 1, .id = 0});
    const Disk& alone = controller.addDisk({.channel = 2, .id = 0});
    const SafteEnclosure& second = controller.addSafte({&namesake}, {.channel = 1});
    controller.failDisk(namesake);
    rebuild();

    refresh();
    // Drive 0 of this channel stays ready in slot 1 although its namesake on channel 1 has failed.
    EXPECT_THAT(shelf.lights, ElementsAre(kReady, kReady, kDark, kReady));
    EXPECT_THAT(second.lights, ElementsAre(Bytes{0x02, 0, 0}));

    EXPECT_THAT(identify(&namesake), IsSuccess());
    EXPECT_THAT(identify(&alone), HasCode(-2));
    EXPECT_THAT(second.identifiedSlots, ElementsAre(0));
    EXPECT_THAT(shelf.identifiedSlots, IsEmpty());
}

TEST_F(Safte, ReportsEachChangeOfASlotOnce) {
    Disk& other = controller.addDisk();
    controller.addSafte({&other});
    rebuild();
    // The first check has nothing to compare with, so it stores the slots and reports no change.
    EXPECT_FALSE(slotsChanged());
    refresh();
    EXPECT_FALSE(slotsChanged()) << "lights are no change";

    controller.pull(*disks[0]);
    controller.pull(other);
    // No rebuild is needed to see the pulls. One call takes in the changes of both shelves, or the
    // next would still report the second.
    EXPECT_TRUE(slotsChanged());
    EXPECT_FALSE(slotsChanged());

    controller.insert(*disks[0]);
    rebuild();
    // A check reads three times from the shelf. When one read fails, the stored slots must stay as
    // they were, or the insert would be lost to the check after the loop.
    for (const int read : {1, 2, 3}) {
        controller.fail({.op = Op::ReadBuffer, .device = &shelf, .nth = read});
        EXPECT_FALSE(slotsChanged()) << "read " << read << " failed";
    }
    EXPECT_TRUE(slotsChanged());
}

// The operation round it answers -3 for the throw.
TEST_F(Safte, ARefreshFailsOnlyForWantOfMemory) {
    SKIP_WITHOUT_OWN_HEAP();
    // The lights of 100 slots take 1 + 100 * 3 = 301 bytes, exactly the size from which
    // allocations fail below.
    shelf.slots.resize(100);
    rebuild();
    // Looked up before the shortage, so that nothing but the refresh runs in it.
    VelkAdapter* const owner = &adapter();

    {
        const auto shortage = FailingAllocations::atLeast(301);
        EXPECT_THROW(VelkSafteManager::updateSafteLights(owner, nullptr), std::bad_alloc);
    }
    EXPECT_THAT(controller.log, IsEmpty());

    // A controller that cannot be opened, unlike the lack of memory, does not make a refresh fail.
    controller.openError = EACCES;
    EXPECT_THAT(refresh(), IsSuccess());
}

}  // namespace
