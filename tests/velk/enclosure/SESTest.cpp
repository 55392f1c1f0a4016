/*
 * Runs the SES enclosure device and its two managers against a simulated controller and reads back
 * the bytes that reached the simulated shelves. A test sets up drives and shelves, has
 * `rebuildWithShelves` make a tree that contains them, and then asks for a light refresh, an
 * identify or a slot check. What a manager remembers of the slots outlasts a rebuild. The clock is
 * frozen, so an identify runs out only when a test moves the time on.
 */
#include "simulator/Sandbox.h"
#include "tests/RaidModel/PlainSystem.h"
#include "tests/velk/VelkTest.h"
#include "velk/device/VelkHardDrive.h"
#include "velk/enclosure/VelkSES2Manager.h"
#include "velk/enclosure/VelkSESEnclosureDevice.h"
#include "velk/enclosure/VelkSESManager.h"

namespace {

using namespace sim;
using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::IsEmpty;

// The first byte tells a slot that a refresh addressed from one it passed over: 0x80 is set even
// in kDark, which an empty slot gets, while kUntouched is the zeros a slot starts with.
const Bytes kUntouched{0, 0, 0, 0}, kDark{0x80, 0, 0, 0}, kOK{0x80, 0x80, 0, 0};

/// The build takes every such enclosure for an SES-2 one, so the tests put their own into the tree.
struct SES : VelkTest {
    SES() {
        sandbox::freezeClock();
        shelves.push_back(&shelf);
    }

    /// On a SAS controller a device's path ends in its unit, so its ID must be that too.
    SesEnclosure& addShelf(const std::vector<Disk*>& slots, int channel = 0) {
        SesEnclosure& added = controller.addSes(slots, {.channel = channel});
        added.id = added.unit;
        added.groups.front().type = SesEnclosure::kDeviceSlot;
        added.pages = {0x00, 0x01, 0x02, 0x06};
        return added;
    }

    // Fetches the device's record from the adapter and builds from that. The result is null when
    // the device has no enclosure services or its inquiry fails; otherwise the caller owns it.
    Owned<VelkSESEnclosureDevice> build(const Device& device) {
        ZyrDeviceDef record;
        EXPECT_TRUE(adapter().getDeviceDef(device.channel, device.id, 0, record));
        return VelkSESEnclosureDevice::build(&record, &adapter(),
                                             adapter().getChannel(device.channel), {0, 0});
    }

    // The shelves go in after rebuild(), into the channels of the tree it made, and release()
    // hands each object over to its channel. The log is cleared last, so a test sees just the
    // requests of its own calls.
    void rebuildWithShelves() {
        rebuild();
        for (const SesEnclosure* each : shelves) {
            adapter().getChannel(each->channel)->addChild(build(*each).release());
        }
        controller.clearLog();
    }

    Ret identify(const Disk* disk, bool on = true) {
        return VelkSESManager::identify(&objectOf(*disk), on);
    }
    Ret refresh(const Disk* disk = nullptr) {
        return VelkSESManager::updateSafteLights(&adapter(), disk ? &objectOf(*disk) : nullptr);
    }

    // Must be declared before shelf, which takes its drives from here. Drive 0 is in slot 1, drive
    // 1 in slot 3, drive 2 in slot 0 and slot 2 is empty, so mixing up IDs and slot numbers shows.
    const std::vector<Disk*> disks = controller.addDisks(3);
    SesEnclosure& shelf = addShelf({disks[2], disks[0], nullptr, disks[1]});
    std::vector<const SesEnclosure*> shelves;
};

TEST_F(SES, AppearsInSafteForm) {
    shelf.product = "Rookery E12 Plus";
    rebuild();

    const Element enclosure = Element::parse(documentOf(*build(shelf)));

    // The product's 16 characters are cut to 14, and the empty slot 2 appears as 255.
    EXPECT_THAT(enclosure, Has("typeName=VelkSESEnclosureDevice deviceID=4 deviceType=3 state=3 "
                               "model='Rookery E12 Pl' serialNumber=none safteDataValid=true"));
    EXPECT_THAT(enclosure.children,
                ElementsAre(Has("slotCount=4"), Has("slot0=2 slot1=0 slot2=255 slot3=1")));
}

TEST_F(SES, IsBuiltAsFarAsTheDeviceAnswers) {
    Device& tape = controller.addDevice(kTape, {.id = 5});
    rebuild();
    EXPECT_EQ(build(tape), nullptr) << "no enclosure services";

    // Building takes three diagnostic reads. Without the first there is no valid data of either
    // kind; without the second or third the SAF-TE form still holds. An object comes back in all
    // three cases.
    for (const int read : {1, 2, 3}) {
        controller.fail({.op = Op::ReceiveDiagnostic, .nth = read});
        const auto enclosure = build(shelf);
        EXPECT_FALSE(enclosure->isSESDataValid()) << read;
        EXPECT_EQ(enclosure->isSAFTEDataValid(), read != 1) << read;
    }

    shelf.pages = {0x00, 0x02};
    EXPECT_FALSE(build(shelf)->isSAFTEDataValid());
    controller.fail({Op::Inquiry});
    EXPECT_EQ(build(shelf), nullptr);
}

TEST_F(SES, ShowsEachStateInItsDrivesSlot) {
    using enum EnumPhysicalDeviceState;
    const Bytes fault{0x80, 0, 0, 0x20};
    // Drive 0 in slot 1 is sound, drive 1 in slot 3 predicts its failure. The prediction adds 0x40
    // to the first byte and drops 0x80 from the second: a hot spare's {0x80, 0xA0} becomes {0xC0,
    // 0x20}. Failed has to stay the last row, because control is not reset between rows and the
    // others expect it untouched.
    const struct {
        EnumPhysicalDeviceState state;
        Bytes sound, predictingFailure, control;
    } cases[] = {
        {Ready, kOK, {0xC0, 0, 0, 0}, kUntouched},
        {Online, kOK, {0xC0, 0, 0, 0}, kUntouched},
        {HotSpare, {0x80, 0xA0, 0, 0}, {0xC0, 0x20, 0, 0}, kUntouched},
        {Rebuilding, {0x80, 0x82, 0, 0}, {0xC0, 0x02, 0, 0}, kUntouched},
        {Failed, kUntouched, {0xC0, 0, 0, 0}, fault},
    };
    disks[1]->predictsFailure = true;
    rebuildWithShelves();
    for (const auto& c : cases) {
        SCOPED_TRACE(codeOf(c.state));
        // A sound drive's slot gets no array control once it has failed, so without this reset the
        // last row would find the {0x80, 0x82} of the one before.
        shelf.slot(1).arrayControl = kUntouched;
        objectOf(*disks[0]).updateState(c.state);
        objectOf(*disks[1]).updateState(c.state);

        EXPECT_THAT(refresh(), IsSuccess());

        EXPECT_EQ(shelf.slot(1).arrayControl, c.sound);
        EXPECT_EQ(shelf.slot(3).arrayControl, c.predictingFailure);
        EXPECT_EQ(shelf.slot(1).control, c.control);
        EXPECT_EQ(shelf.slot(3).control, c.control);
    }
    EXPECT_EQ(shelf.slot(2).control, kDark);
    EXPECT_EQ(shelf.slot(2).arrayControl, kDark);
    EXPECT_EQ(controller.writes().at(0).data.at(0), 6) << "the array control page goes first";
}

TEST_F(SES, ARefreshOfOneDriveLightsNoOtherSlot) {
    // Has the same ID as disks[0], so a lookup by ID alone would light this drive's slot too.
    Disk& namesake = controller.addDisk({.channel = 1, .id = 0});
    SesEnclosure& second = addShelf({&namesake}, 1);
    shelves.push_back(&second);
    controller.failDisk(*disks[0]);
    rebuildWithShelves();

    refresh(disks[0]);

    EXPECT_EQ(shelf.slot(1).control, (Bytes{0x80, 0, 0, 0x20}));
    // Slot 0 holds a sound drive and slot 2 is empty; a refresh of the whole adapter would have
    // written to both.
    EXPECT_EQ(shelf.slot(0).arrayControl, kUntouched);
    EXPECT_EQ(shelf.slot(2).control, kUntouched);
    EXPECT_EQ(second.slot(0).control, kUntouched) << "the same ID on another channel";
}

TEST_F(SES, IdentifiesTheDrivesSlotUntilTheTimeIsUp) {
    const SafteEnclosure& safte = controller.addSafte({disks[1]}, {.id = 9});
    rebuildWithShelves();

    EXPECT_THAT(lib.identifyDevice(addrOf(*disks[1]), EnumIdentifyOption::On), IsSuccess());
    refresh();
    EXPECT_THAT(shelf.identifiedSlots(), ElementsAre(3));
    // The refresh passed over this slot, as a drive's state must not replace a running identify.
    EXPECT_EQ(shelf.slot(3).arrayControl, kUntouched);
    EXPECT_THAT(safte.identifiedSlots, IsEmpty()) << "the first manager to take it ends the search";
    EXPECT_TRUE(VelkSES2Manager::okToSetSafteLights(&objectOf(*disks[1]))) << "not its identify";

    sandbox::advanceClock(901s);
    refresh();
    EXPECT_THAT(shelf.identifiedSlots(), IsEmpty());
    EXPECT_EQ(shelf.slot(3).arrayControl, kOK);
}

TEST_F(SES, DoesNotTakeAnIdentifyThatLightsNothing) {
    const Disk& outside = controller.addDisk({.id = 8});
    const Disk& alone = controller.addDisk({.channel = 1});
    rebuildWithShelves();

    // The code tells the cases apart: -9 when the channel has a shelf but the drive is in none of
    // its slots, -2 when the channel has no shelf.
    EXPECT_THAT(identify(&outside), HasCode(-9));
    EXPECT_THAT(identify(&alone), HasCode(-2));
    EXPECT_THAT(controller.writes(), IsEmpty());

    controller.fail({Op::SendDiagnostic});
    EXPECT_THAT(identify(disks[0]), HasCode(-9));
}

TEST_F(SES, IsPassedOverWhenItsPagesAreTooLongOrMissing) {
    SesEnclosure& huge = addShelf({disks[0]});
    huge.groups.insert(huge.groups.end(), 2,
                       {SesEnclosure::kCooling, std::vector<SesEnclosure::Element>(255)});
    SesEnclosure& mute = addShelf({disks[0]});
    mute.pages = {0x00};
    // Drive 0 is now listed in the huge and the mute shelf alone, so its identify finds no shelf
    // to use.
    shelf.slot(1).disk = nullptr;
    // The two unusable shelves come first: a walk that stopped at either would never light the
    // good one.
    shelves = {&huge, &mute, &shelf};
    rebuildWithShelves();

    EXPECT_THAT(identify(disks[0]), HasCode(-9));
    EXPECT_THAT(refresh(), IsSuccess());

    const auto toShelf = testing::Field(&Request::device, &shelf);
    EXPECT_THAT(controller.writes(), ElementsAre(toShelf, toShelf));
    EXPECT_THAT(controller.requests(Op::ReceiveDiagnostic), testing::Each(toShelf));
}

TEST_F(SES, ReportsAChangeOfASlotAfterTheNextBuild) {
    rebuildWithShelves();
    EXPECT_FALSE(VelkSESManager::detectSlotEvents(&adapter()));
    EXPECT_FALSE(VelkSES2Manager::detectSlotEvents(&adapter()));

    controller.pull(*disks[0]);
    EXPECT_FALSE(VelkSESManager::detectSlotEvents(&adapter()));
    // The check compares what the tree holds and sends no request, so a pull stays unseen until
    // the next build.
    EXPECT_THAT(controller.log, IsEmpty());

    rebuildWithShelves();
    EXPECT_TRUE(VelkSESManager::detectSlotEvents(&adapter()));
    EXPECT_FALSE(VelkSESManager::detectSlotEvents(&adapter()));
    EXPECT_TRUE(VelkSES2Manager::detectSlotEvents(&adapter())) << "it remembers for itself";
}

}  // namespace
