// Operators move drives between bays and ports behind a built tree. A light must find the slot
// that holds the drive now, or light none.

#include <functional>
#include <set>

#include "simulator/Sandbox.h"
#include "tests/velk/events/EventTest.h"
#include "velk/enclosure/VelkSESEnclosureDevice.h"

namespace {

using namespace sim;
using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

constexpr EnumIdentifyOption kOn = EnumIdentifyOption::On, kOff = EnumIdentifyOption::Off;

/// Three drives in the first three slots of one enclosure, and one in none.
class MovedDrives : public EventTest {
protected:
    enum class Kind { SES2, SES, Safte };

    /// Makes the enclosure, and builds.
    void use(Kind kind) {
        kind_ = kind;
        const std::vector<Disk*> slots{disks[0], disks[1], disks[2]};
        if (kind == Kind::Safte) {
            controller.interface = Interface::Scsi;
            safte = &controller.addSafte(slots);
        } else {
            shelf = &controller.addSes(slots);
        }
        if (kind == Kind::SES) {
            // As the SES tests do: the build takes it for SES-2, so it is put into the tree here.
            shelf->id = shelf->unit;
            shelf->groups.front().type = SesEnclosure::kDeviceSlot;
            shelf->pages = {0x00, 0x01, 0x02, 0x06};
        }
        build();
    }

    void build() {
        rebuild();
        if (kind_ == Kind::SES) {
            ZyrDeviceDef record;
            ASSERT_TRUE(adapter().getDeviceDef(shelf->channel, shelf->id, 0, record));
            Channel* channel = adapter().getChannel(shelf->channel);
            channel->addChild(
                VelkSESEnclosureDevice::build(&record, &adapter(), channel, {0, 0}).release());
        }
        controller.clearLog();
    }

    std::set<int> litSlots() const {
        return safte ? safte->identifiedSlots : shelf->identifiedSlots();
    }

    /// For each way two drives change places after the build, identify lights the slot that
    /// holds the first now, or fails and lights nothing.
    void expectLightWhereTheDriveIsNow() {
        Disk &first = *disks[0], &second = *disks[1], &outside = *disks[3];
        const struct {
            const char* why;
            std::function<void()> move;
            std::set<int> lit;
        } cases[] = {
            {"nothing moved", [] {}, {0}},
            {"bays traded", [&] { controller.tradeSlots(first, second); }, {1}},
            {"ports traded", [&] { controller.tradePlaces(first, second); }, {0}},
            {"moved to the other's bay",
             [&] {
                 controller.tradeSlots(first, second);
                 controller.tradePlaces(first, second);
             },
             {1}},
            {"taken out of its bay", [&] { controller.tradeSlots(first, outside); }, {}},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.why);
            build();
            const Addr asBuilt = addrOf(first);
            c.move();

            const Ret ret = lib.identifyDevice(asBuilt, kOn);
            EXPECT_EQ(litSlots(), c.lit);
            if (c.lit.empty()) {
                EXPECT_NE(ret.getReturn(), 0) << "a drive in no slot";
                EXPECT_THAT(controller.writes(), IsEmpty()) << "no other light changes";
            } else {
                EXPECT_THAT(ret, IsSuccess());
            }
            EXPECT_THAT(lib.identifyDevice(asBuilt, kOff),
                        c.lit.empty() ? HasCode(ret.getReturn()) : IsSuccess());
            EXPECT_THAT(litSlots(), IsEmpty());

            c.move();  // each move undoes itself
        }
    }

    /// Identify on, then the drive goes to the next bay: its end, by identify off on a stale tree
    /// or a fresh one or by the expiry, turns off the slot that it lit. SES-2 lights stay on until
    /// they are turned off.
    void expectTheLitSlotTurnedOff() {
        Disk &first = *disks[0], &second = *disks[1];
        const struct {
            const char* why;
            bool rebuilds;
            bool expires;
        } cases[] = {
            {"off on the old tree", false, false},
            {"off on a new tree", true, false},
            {"expired", false, true},
        };
        for (const auto& c : cases) {
            if (c.expires && kind_ == Kind::SES2) continue;
            SCOPED_TRACE(c.why);
            build();
            ASSERT_THAT(lib.identifyDevice(addrOf(first), kOn), IsSuccess());
            ASSERT_EQ(litSlots(), (std::set<int>{0}));
            controller.tradeSlots(first, second);
            if (c.rebuilds) build();

            if (c.expires) {
                sandbox::advanceClock(901s);
                poll();
            } else {
                EXPECT_THAT(lib.identifyDevice(addrOf(first), kOff), IsSuccess());
            }
            EXPECT_THAT(litSlots(), IsEmpty());
            controller.tradeSlots(first, second);
        }
    }

    /// The identify of a drive that then leaves every bay ends at its time all the same: the pass
    /// turns off the slot that it lit, which holds another drive now.
    void expectAnIdentifyToExpireOutsideEveryBay() {
        ASSERT_THAT(lib.identifyDevice(addrOf(*disks[0]), kOn), IsSuccess());
        ASSERT_EQ(litSlots(), (std::set<int>{0}));
        controller.tradeSlots(*disks[0], *disks[3]);

        sandbox::advanceClock(901s);
        poll();
        EXPECT_THAT(litSlots(), IsEmpty());
    }

    /// A bay that another drive's identify has lit since is that identify's: the end of the first
    /// one, which lit it before its drive went to another bay, leaves it lit.
    void expectAnotherIdentifysLightToStay() {
        Disk &first = *disks[0], &second = *disks[1];
        const Addr firstDrive = addrOf(first), secondDrive = addrOf(second);
        ASSERT_THAT(lib.identifyDevice(firstDrive, kOn), IsSuccess());
        controller.tradeSlots(first, second);
        ASSERT_THAT(lib.identifyDevice(secondDrive, kOn), IsSuccess());
        ASSERT_EQ(litSlots(), (std::set<int>{0}));

        EXPECT_THAT(lib.identifyDevice(firstDrive, kOff), IsSuccess());
        EXPECT_EQ(litSlots(), (std::set<int>{0}));
        EXPECT_THAT(lib.identifyDevice(secondDrive, kOff), IsSuccess());
        EXPECT_THAT(litSlots(), IsEmpty());
    }

    /// The drive that is being identified keeps its hold when a build finds it at another port,
    /// and the other drive is not held: its slot shows its state, and the identify ends on the
    /// drive it lit.
    void expectTheHoldToGoWithTheDrive() {
        use(Kind::Safte);
        EXPECT_THAT(lib.identifyDevice(addrOf(*disks[0]), kOn), IsSuccess());
        controller.tradePlaces(*disks[0], *disks[1]);
        build();

        poll();
        const Bytes held{0, 0, 0}, ready{0x81, 0, 0};
        EXPECT_THAT(safte->lights, ElementsAre(held, ready, ready));

        sandbox::advanceClock(901s);
        poll();
        EXPECT_THAT(litSlots(), IsEmpty());
        EXPECT_THAT(safte->lights, ElementsAre(ready, ready, ready));
    }

    /// The first drive, a member of `mirror` with the third, trades places with the second: its
    /// identify lights the second slot, and the mirror's that and the third. The log then holds
    /// what the mirror's identify sent.
    void expectTheSlotsOfATradedDriveAndItsMirror(const sim::Array& mirror) {
        const Addr drive = addrOf(*disks[0]);
        controller.tradePlaces(*disks[0], *disks[1]);
        ASSERT_EQ(shelf->slot(1).disk, disks[0]);

        EXPECT_THAT(lib.identifyDevice(drive, kOn), IsSuccess());
        EXPECT_THAT(litSlots(), ElementsAre(1));
        EXPECT_THAT(lib.identifyDevice(drive, kOff), IsSuccess());

        controller.clearLog();
        EXPECT_THAT(lib.identifyDevice(addrOf(mirror), kOn), IsSuccess());
        EXPECT_THAT(litSlots(), ElementsAre(1, 2));
    }

    std::vector<Disk*> disks = controller.addDisks(4);
    SesEnclosure* shelf = nullptr;
    SafteEnclosure* safte = nullptr;

private:
    Kind kind_ = Kind::SES2;
};

TEST_F(MovedDrives, TheEndOfAnIdentifyTurnsOffTheSES2SlotItLitWhereverTheDriveWent) {
    use(Kind::SES2);
    expectTheLitSlotTurnedOff();
}

TEST_F(MovedDrives, TheEndOfAnIdentifyTurnsOffTheSESSlotItLitWhereverTheDriveWent) {
    use(Kind::SES);
    expectTheLitSlotTurnedOff();
}

TEST_F(MovedDrives, TheEndOfAnIdentifyTurnsOffTheSafteSlotItLitWhereverTheDriveWent) {
    use(Kind::Safte);
    expectTheLitSlotTurnedOff();
}

TEST_F(MovedDrives, AnSESIdentifyExpiresAlsoForADriveThatLeftEveryBay) {
    use(Kind::SES);
    expectAnIdentifyToExpireOutsideEveryBay();
}

TEST_F(MovedDrives, ASafteIdentifyExpiresAlsoForADriveThatLeftEveryBay) {
    use(Kind::Safte);
    expectAnIdentifyToExpireOutsideEveryBay();
}

TEST_F(MovedDrives, TheEndOfAnIdentifyLeavesLitTheSES2SlotThatAnotherLitSince) {
    use(Kind::SES2);
    expectAnotherIdentifysLightToStay();
}

TEST_F(MovedDrives, TheEndOfAnIdentifyLeavesLitTheSESSlotThatAnotherLitSince) {
    use(Kind::SES);
    expectAnotherIdentifysLightToStay();
}

TEST_F(MovedDrives, TheEndOfAnIdentifyLeavesLitTheSafteSlotThatAnotherLitSince) {
    use(Kind::Safte);
    expectAnotherIdentifysLightToStay();
}

TEST_F(MovedDrives, IdentifyLightsTheSES2SlotThatHoldsTheDriveNow) {
    use(Kind::SES2);
    expectLightWhereTheDriveIsNow();
}

TEST_F(MovedDrives, IdentifyLightsTheSESSlotThatHoldsTheDriveNow) {
    use(Kind::SES);
    expectLightWhereTheDriveIsNow();
}

TEST_F(MovedDrives, IdentifyLightsTheSafteSlotThatHoldsTheDriveNow) {
    use(Kind::Safte);
    expectLightWhereTheDriveIsNow();
}

// The drive has gone to a channel without an enclosure of that kind: what its identify lit still
// goes out, at its end as at the expiry.
TEST_F(MovedDrives, TheEndOfAnIdentifyTurnsOffTheSlotItLitAfterItsDriveWentToAnotherChannel) {
    Disk& away = controller.addDisk({.channel = 1});
    use(Kind::SES);
    for (const bool expires : {false, true}) {
        SCOPED_TRACE(expires ? "expired" : "off");
        ASSERT_THAT(lib.identifyDevice(addrOf(*disks[0]), kOn), IsSuccess());
        ASSERT_EQ(litSlots(), (std::set<int>{0}));
        controller.tradePlaces(*disks[0], away);
        build();

        if (expires) {
            sandbox::advanceClock(901s);
            poll();
        } else {
            EXPECT_THAT(lib.identifyDevice(addrOf(*disks[0]), kOff), IsSuccess());
        }
        EXPECT_THAT(litSlots(), IsEmpty());
        controller.tradePlaces(*disks[0], away);
        build();
    }
}

// An enclosure whose page of addresses comes back empty places no drive, SATA or SAS.
TEST_F(MovedDrives, IdentifyLightsNothingWhereTheAddressesComeBackEmpty) {
    for (const Interface interface : {Interface::Sas, Interface::SataOnSas}) {
        SCOPED_TRACE(static_cast<int>(interface));
        controller.interface = interface;
        if (!shelf) shelf = &controller.addSes({disks[0], disks[1], disks[2]});
        build();
        controller.alter({Op::ReceiveDiagnostic},
                         [](const Request&, Reply& reply) { reply.data.clear(); });
        EXPECT_NE(lib.identifyDevice(addrOf(*disks[0]), kOn).getReturn(), 0);
        EXPECT_THAT(controller.writes(), IsEmpty());
        controller.clearFaults();
    }
}

// A reply that carries no ID tells nothing, least of all ID 0, which names another drive here.
TEST_F(MovedDrives, IdentifyLightsNothingWhereTheIDComesBackEmpty) {
    disks[0]->id = 1;
    disks[1]->id = 0;
    use(Kind::Safte);
    controller.alter({Op::TrueId}, [](const Request&, Reply& reply) { reply.data.clear(); });

    EXPECT_NE(lib.identifyDevice(addrOf(*disks[0]), kOn).getReturn(), 0);
    EXPECT_THAT(litSlots(), IsEmpty());
    EXPECT_THAT(controller.writes(), IsEmpty());
}

// An enclosure reports the address that the controller gave each SATA drive in the slot that
// holds it, so the drive is found there wherever it is cabled, and nothing else is asked.
TEST_F(MovedDrives, IdentifyLightsTheSlotThatReportsTheSataDrivesAddressNow) {
    controller.interface = Interface::SataOnSas;
    const sim::Array& array = controller.addArray(Level::Raid1, {disks[0], disks[2]});
    use(Kind::SES2);
    expectTheSlotsOfATradedDriveAndItsMirror(array);
    EXPECT_THAT(opsOf(controller.log),
                ElementsAre(Op::ReceiveDiagnostic, Op::SendDiagnostic, Op::SendDiagnostic));
}

// Where the enclosure reports no addresses, each port is wired to one slot, so a drive that goes
// to another port goes to its slot. The controller's list of devices gives the ports, once for all
// the members, and with its addresses, so that no true ID is asked.
TEST_F(MovedDrives, IdentifyLightsTheSlotOfTheSataPortThatTheDriveHasNow) {
    controller.interface = Interface::SataOnSas;
    const sim::Array& array = controller.addArray(Level::Raid1, {disks[0], disks[2]});
    shelf = &controller.addSes({disks[0], disks[1], disks[2]});
    for (auto& slot : shelf->groups.front().elements) slot.sas = false;
    build();
    const Addr drive = addrOf(*disks[0]), mirror = addrOf(array);
    expectTheSlotsOfATradedDriveAndItsMirror(array);
    EXPECT_THAT(controller.requests(Op::DeviceList), SizeIs(1));
    EXPECT_THAT(controller.requests(Op::TrueId), IsEmpty());
    EXPECT_THAT(lib.identifyDevice(mirror, kOff), IsSuccess());

    controller.fail({Op::DeviceList});
    EXPECT_THAT(lib.identifyDevice(drive, kOn), HasCode(-2)) << "its port is not known";
    EXPECT_THAT(litSlots(), IsEmpty());
}

// A shelf wired to the high ports, found first, does not take a low port for one of its slots; a
// drive in no shelf lights nothing. Where the shelves report no addresses, the port cannot tell
// which shelf is meant, and nothing is lit either.
TEST_F(MovedDrives, IdentifyLightsTheSataDriveInTheShelfThatItsPortIsWiredTo) {
    controller.interface = Interface::SataOnSas;
    const auto high = controller.addDisks(2);
    SesEnclosure& highShelf = controller.addSes({high[0], high[1]});
    shelf = &controller.addSes({disks[0], disks[1]});
    build();

    EXPECT_THAT(lib.identifyDevice(addrOf(*disks[1]), kOn), IsSuccess());
    EXPECT_THAT(shelf->identifiedSlots(), ElementsAre(1));
    EXPECT_THAT(highShelf.identifiedSlots(), IsEmpty());
    EXPECT_THAT(lib.identifyDevice(addrOf(*high[1]), kOn), IsSuccess());
    EXPECT_THAT(highShelf.identifiedSlots(), ElementsAre(1));

    controller.clearLog();
    EXPECT_THAT(lib.identifyDevice(addrOf(*disks[3]), kOn), HasCode(-2)) << "in no shelf";
    EXPECT_THAT(controller.writes(), IsEmpty());

    for (SesEnclosure* each : {&highShelf, shelf}) {
        for (auto& slot : each->groups.front().elements) slot.sas = false;
    }
    build();
    EXPECT_THAT(lib.identifyDevice(addrOf(*disks[0]), kOn), HasCode(-2));
    EXPECT_THAT(controller.writes(), IsEmpty());
}

// Two channels may give drives the same ID; their addresses tell them apart.
TEST_F(MovedDrives, IdentifyTellsApartSataDrivesOfTwoChannelsWithOneID) {
    controller.interface = Interface::SataOnSas;
    Disk& other = controller.addDisk({.channel = 1, .id = 0, .port = 3});
    shelf = &controller.addSes({disks[0], disks[1], disks[2], &other});
    build();
    ASSERT_EQ(disks[0]->id, other.id);

    EXPECT_THAT(lib.identifyDevice(addrOf(other), kOn), IsSuccess());
    EXPECT_THAT(litSlots(), ElementsAre(3));
    EXPECT_THAT(lib.identifyDevice(addrOf(*disks[0]), kOn), IsSuccess());
    EXPECT_THAT(litSlots(), ElementsAre(0, 3));
}

// Each enclosure is read once for all the members, not once for each.
TEST_F(MovedDrives, ALogicalDriveLightsTheSES2SlotsOfItsMembersNow) {
    const sim::Array& array = controller.addArray(Level::Raid1, {disks[0], disks[2]});
    use(Kind::SES2);
    const Addr mirror = addrOf(array);
    controller.tradeSlots(*disks[0], *disks[1]);

    EXPECT_THAT(lib.identifyDevice(mirror, kOn), IsSuccess());
    EXPECT_THAT(litSlots(), ElementsAre(1, 2));
    EXPECT_THAT(controller.requests(Op::ReceiveDiagnostic), SizeIs(1));
}

TEST_F(MovedDrives, AControllerLightsTheSafteSlotsOfItsDrivesNow) {
    use(Kind::Safte);
    controller.tradePlaces(*disks[0], *disks[3]);
    controller.tradeSlots(*disks[1], *disks[3]);

    EXPECT_THAT(lib.identifyDevice(controllerAddr, kOn), IsSuccess());
    EXPECT_THAT(litSlots(), ElementsAre(0, 1, 2));
    EXPECT_THAT(controller.requests(Op::ReadBuffer), SizeIs(2)) << "configuration and status";
    EXPECT_THAT(controller.requests(Op::TrueId), SizeIs(4)) << "once for each drive";
}

// A pass reads the SAF-TE records once, for the lights and the test for changed slots alike.
TEST_F(MovedDrives, TheHousekeepingShowsEachStateInTheSlotThatHoldsTheDriveNow) {
    controller.addArray(Level::Raid1, {disks[0], disks[1]});
    use(Kind::Safte);
    controller.tradeSlots(*disks[0], *disks[2]);

    poll();

    const Bytes member{0x01, 0, 0}, ready{0x81, 0, 0};
    EXPECT_THAT(safte->lights, ElementsAre(ready, member, member));
    EXPECT_THAT(controller.requests(Op::ReadBuffer), SizeIs(3));
    EXPECT_THAT(controller.requests(Op::Rescan), IsEmpty()) << "every slot still holds a drive";
}

TEST_F(MovedDrives, TheHoldOfAnIdentifyGoesWithTheDrive) { expectTheHoldToGoWithTheDrive(); }

// After a pass put the spare in, the failed member's path names the spare: each drive is still
// found by what it is, so the failed one keeps its fault light and identify lights its own slot.
TEST_F(MovedDrives, EachLightStaysWithItsDriveAfterThePollPutASpareIn) {
    const sim::Array& mirror = controller.addArray(Level::Raid1, {disks[0], disks[1]});
    controller.makeSpare(*disks[2]);
    controller.failDisk(*disks[1]);
    use(Kind::Safte);
    poll();
    ASSERT_EQ(mirror.members[1].disk, disks[2]);

    sandbox::advanceClock(15s);
    poll();
    const Bytes member{0x01, 0, 0}, failed{0x02, 0, 0}, rebuilding{0x05, 0, 0};
    EXPECT_THAT(safte->lights, ElementsAre(member, failed, rebuilding));

    const Addr failedDrive = addrOf(*disks[1]);
    EXPECT_THAT(lib.identifyDevice(failedDrive, kOn), IsSuccess());
    EXPECT_THAT(litSlots(), ElementsAre(1));
    EXPECT_THAT(lib.identifyDevice(failedDrive, kOff), IsSuccess());
    EXPECT_THAT(litSlots(), IsEmpty());
    EXPECT_EQ(safte->lights[1], failed);

    // Serial numbers that come back empty prove nothing: the failed drive's slot stays as it is.
    controller.alter({Op::Vpd}, [](const Request&, Reply& reply) { reply.data.clear(); });
    sandbox::advanceClock(15s);
    poll();
    EXPECT_THAT(safte->lights, ElementsAre(member, failed, rebuilding));
    EXPECT_NE(lib.identifyDevice(failedDrive, kOn).getReturn(), 0);
    EXPECT_THAT(litSlots(), IsEmpty());
}

// A host that built before the loss and only polls: the pass puts the spare in on the old tree,
// where the lost member's path names the spare from then on.
TEST_F(MovedDrives, AHostThatOnlyPollsLightsEachDriveInItsOwnSlot) {
    const sim::Array& mirror = controller.addArray(Level::Raid1, {disks[0], disks[1]});
    controller.makeSpare(*disks[2]);
    use(Kind::Safte);
    const Addr lost = addrOf(*disks[1]);
    controller.failDisk(*disks[1]);
    poll();
    ASSERT_EQ(mirror.members[1].disk, disks[2]);

    sandbox::advanceClock(15s);
    poll();
    EXPECT_EQ(safte->lights[2], (Bytes{0x05, 0, 0})) << "the spare, rebuilding";
    EXPECT_THAT(lib.identifyDevice(lost, kOn), IsSuccess());
    EXPECT_THAT(litSlots(), ElementsAre(1));
    EXPECT_THAT(lib.identifyDevice(lost, kOff), IsSuccess());
    EXPECT_THAT(litSlots(), IsEmpty());
}

// While a drive's ID cannot be had, each pass leaves its slot as it is, a fault too, where an
// enclosure writes all slots at once. A slot that is empty now is still darkened.
TEST_F(MovedDrives, TheHousekeepingLeavesTheSafteLightAloneWhereADriveCannotBePlaced) {
    controller.failDisk(*disks[0]);
    use(Kind::Safte);
    poll();
    const Bytes fault{0x02, 0, 0}, ready{0x81, 0, 0}, dark{0, 0, 0};
    ASSERT_THAT(safte->lights, ElementsAre(fault, ready, ready));

    const Path unit = disks[0]->path();
    controller.fail(
        {.op = Op::TrueId, .where = [=](const Request& r) { return loadPath(r.data, 0) == unit; }});
    controller.pull(*disks[1]);
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        sandbox::advanceClock(901s);
        poll();
        EXPECT_THAT(safte->lights, ElementsAre(fault, dark, ready));
    }

    // Another drive's identify darkens the other slots while it lasts; the next pass shows the
    // fault again.
    const Addr other = addrOf(*disks[2]);
    EXPECT_THAT(lib.identifyDevice(other, kOn), IsSuccess());
    EXPECT_THAT(lib.identifyDevice(other, kOff), IsSuccess());
    sandbox::advanceClock(901s);
    poll();
    EXPECT_THAT(safte->lights, ElementsAre(fault, dark, ready));

    controller.fail({Op::ReadBuffer});
    controller.clearLog();
    sandbox::advanceClock(901s);
    poll();
    EXPECT_THAT(controller.requests(Op::WriteBuffer), IsEmpty()) << "the lights are not known";
}

// A drive that tells no serial number is known by its unit, which the controller moves with it.
TEST_F(MovedDrives, TheHoldOfAnIdentifyGoesWithADriveWithoutASerialNumber) {
    for (Disk* disk : disks) disk->vpdPages = {0x00};
    expectTheHoldToGoWithTheDrive();
}

TEST_F(MovedDrives, TheHousekeepingShowsAFaultInTheSESSlotThatHoldsTheDriveNow) {
    controller.failDisk(*disks[0]);
    use(Kind::SES);
    controller.tradePlaces(*disks[0], *disks[1]);
    controller.tradeSlots(*disks[0], *disks[1]);

    poll();

    EXPECT_EQ(shelf->slot(1).control, (Bytes{0x80, 0, 0, 0x20}));
    EXPECT_EQ(shelf->slot(0).control, Bytes(4));
    EXPECT_EQ(shelf->slot(0).arrayControl, (Bytes{0x80, 0x80, 0, 0}));
}

// A slot that holds a device in which no drive is found may hold the one that the controller did
// not place now, a failed one too: a pass leaves its light as it was, rather than darken a fault.
// A slot that is empty now is still darkened.
TEST_F(MovedDrives, TheHousekeepingLeavesTheSESLightAloneWhereADriveCannotBePlaced) {
    // A record of the device list, after its header, holds the device's address here.
    const auto addressOfRecord = [](std::size_t record) { return be64(4 + 32 * record + 24); };
    controller.failDisk(*disks[0]);
    use(Kind::SES);
    poll();
    const Bytes fault = shelf->slot(0).control, asFailed = shelf->slot(0).arrayControl;
    ASSERT_EQ(fault, (Bytes{0x80, 0, 0, 0x20}));
    EXPECT_THAT(controller.requests(Op::TrueId), IsEmpty()) << "the device list places them";

    sandbox::advanceClock(901s);
    controller.pull(*disks[1]);
    controller.alter({Op::DeviceList},
                     [&](const Request&, Reply& reply) { put(reply.data, addressOfRecord(0), 0); });
    poll();

    EXPECT_EQ(shelf->slot(0).control, fault);
    EXPECT_EQ(shelf->slot(1).arrayControl, (Bytes{0x80, 0, 0, 0})) << "empty now";
    EXPECT_EQ(shelf->slot(2).arrayControl, (Bytes{0x80, 0x80, 0, 0}));

    // Two that give one address cannot be told apart: neither's state is shown for the other.
    sandbox::advanceClock(901s);
    controller.clearFaults();
    controller.alter({Op::DeviceList}, [&](const Request&, Reply& reply) {
        put(reply.data, addressOfRecord(1), disks[0]->sasAddress);
    });
    poll();
    EXPECT_EQ(shelf->slot(0).control, fault);
    EXPECT_EQ(shelf->slot(0).arrayControl, asFailed);
}

}  // namespace
