/*
 * Checks how a controller's event is turned into a MebraEvent: its type, subtype, address and
 * details. The fixture has a RAID 0, a RAID 1 and a RAID 10 array and one free disk, all made
 * before the tree is built, because addresses are looked up by the event's path. Each check queues
 * one event and collects it before the next, as the delivery must hold exactly one.
 */
#include "tests/velk/events/EventTest.h"

using namespace testing;

namespace {

// Stands for a subtype that the event does not have, and fills the middle field of a device's
// address.
constexpr std::uint32_t kUnset = 0x7FFFFFFF;

Addr deviceAddr(std::uint32_t deviceID) { return Addr::ofDevice(0, kUnset, deviceID); }

// The defaults describe an event that translates to nothing, so a case written as {} still expects
// a delivery, with type 0 and no address.
struct Translated {
    std::uint32_t type = 0;
    std::uint32_t subtype = kUnset;
    Addr address{};
    std::uint32_t detail = 0;
};

class EventTranslation : public EventTest {
protected:
    EventTranslation() { rebuild(); }

    /// The one event that waits is delivered as `expected`.
    void expectDelivered(const Translated& expected) {
        const std::vector<MebraEvent> events = collect();
        ASSERT_THAT(events, SizeIs(1));
        EXPECT_EQ(events[0].eventType, expected.type);
        EXPECT_EQ(events[0].subtype, expected.subtype);
        EXPECT_EQ(events[0].address, expected.address);
        EXPECT_THAT(events[0].details, ElementsAre(expected.detail, 0, 0, 0));
        EXPECT_EQ(events[0].time, kNow);
    }

    void expectTranslation(const sim::Event& event, const Translated& expected) {
        // Puts the raw record into the failure message, since many events pass through here from
        // loops.
        SCOPED_TRACE(PrintToString(event.record()));
        controller.queueEvent(event);
        expectDelivered(expected);
    }

    // Code 0x82 alone translates to nothing, so with the default code the result comes from the
    // qualifier.
    static sim::Event failureOf(const sim::Path& path, std::uint8_t code = 0x82) {
        return {.path = path, .code = code, .qualifier = 2};
    }

    // A disk's index here is also its device ID, as the expected addresses assume. The arrays get
    // the paths 0xC0, 0xC1 and 0xC2 in order of creation, so their order matters too.
    std::vector<sim::Disk*> disks = controller.addDisks(9);
    sim::Array& stripe = controller.addArray(sim::Level::Raid0, {disks[0], disks[1]});
    sim::Array& mirror = controller.addArray(sim::Level::Raid1, {disks[2], disks[3]});
    sim::Array& raid10 =
        controller.addArray(sim::Level::Raid10, {disks[4], disks[5], disks[6], disks[7]});
    sim::Disk& freeDisk = *disks[8];
    // The mirror's second member, which is disks[3]; hence device 3 in the expectations.
    const sim::Path member = sim::operator/(mirror.path(), 1);
};

TEST_F(EventTranslation, GoesByTheEventCode) {
    // No device is at this path. Codes 0x26 and 0x27 still give an address, with the ID 77 from
    // the path, while 0x05 gives none.
    const sim::Path absent{0, 0, 0, 0, 0, 77};
    const struct {
        std::vector<std::uint8_t> codes;
        sim::Path path;
        Translated expected;
    } cases[] = {
        {{0x01, 0x13, 0x14, 0x15}, mirror.path(), {0x8000, 7, addrOf(mirror)}},
        {{0x0F, 0x19, 0x1A, 0x1B}, stripe.path(), {0x8000, 3, addrOf(stripe)}},
        {{0x10, 0x89}, raid10.path(), {0x1000, 4, addrOf(raid10)}},
        {{0x11}, mirror.path(), {0x1000, 19, addrOf(mirror)}},
        {{0x0E, 0x12}, mirror.path(), {0x1000, 5, addrOf(mirror)}},
        {{0x02}, freeDisk.path(), {0x20, 8}},
        {{0x03}, freeDisk.path(), {0x4, kUnset, deviceAddr(8)}},
        {{0x05}, member, {0x10000000, 3, deviceAddr(3), 4}},
        {{0x07, 0x08}, freeDisk.path(), {0x10000000, 16}},
        {{0x26}, absent, {0x10000000, 16, deviceAddr(77)}},
        {{0x27}, absent, {0x8, kUnset, deviceAddr(77)}},
        {{0x28}, sim::kControllerPath, {0x800}},
        {{0x5D}, member, {0x100000, 2, deviceAddr(3)}},
        {{0x81}, freeDisk.path(), {0x10000000, 2, deviceAddr(8), 6}},
        {{0x00, 0x04, 0x82, 0x90, 0xFF}, mirror.path(), {}},
        // The object is of another kind, or gone.
        {{0x14}, member, {0x8000, 7}},
        {{0x05}, absent, {0x10000000, 3, {}, 4}},
    };
    for (const auto& c : cases) {
        for (const auto code : c.codes) {
            expectTranslation({.path = c.path, .code = code}, c.expected);
        }
    }
}

TEST_F(EventTranslation, AFailedMemberConcernsItsArrayUnlessTheCodeSaysMore) {
    // The address is that of the array, not the member. The subtype depends on the array: 9 for
    // the mirror and the RAID 10, 0 for the RAID 0, and none where the path leads to no array.
    expectTranslation(failureOf(member), {0x20, 9, addrOf(mirror)});
    expectTranslation({.path = {0, 0, 0xC2, 3}, .code = 0x82, .qualifier = 3},
                      {0x20, 9, addrOf(raid10)});
    expectTranslation(failureOf({0, 0, 0xC0, 1}), {0x20, 0, addrOf(stripe)});
    expectTranslation(failureOf(freeDisk.path()), {0x20});
    expectTranslation(failureOf(sim::kControllerPath), {0x20});
    expectTranslation({.path = member, .code = 0x82, .qualifier = 9}, {});

    // Codes 0x05 and 0x02 bring a type and subtype of their own, which win over the failure. Code
    // 0x28 brings just a type, so subtype and address still come from the failed member's array.
    expectTranslation(failureOf(member, 0x05), {0x10000000, 3, deviceAddr(3), 4});
    expectTranslation(failureOf(member, 0x28), {0x800, 9, addrOf(mirror)});
    expectTranslation(failureOf(member, 0x02), {0x20, 8});
}

TEST_F(EventTranslation, AFreedDriveIsNoNewsWhileASpareIsLeft) {
    controller.makeSpare(freeDisk);
    // The tree must be built again to know the spare; without one the same event gives type 0x20
    // and subtype 8.
    rebuild();
    expectTranslation({.path = member, .code = 0x02}, {});
}

TEST_F(EventTranslation, TakesOnlyAPredictedFailureFromADrivesOwnSenseData) {
    for (const bool descriptors : {false, true}) {
        sim::Event event{.path = member, .status = kFromDrive, .descriptorFormat = descriptors};
        event.code = 0x5D;
        expectTranslation(event, {0x100000, 2, deviceAddr(3)});
        event.code = 0x11;  // a read error
        // The same code from the controller itself would give type 0x1000 and subtype 19.
        expectTranslation(event, {});
        event.qualifier = 2;
        // The qualifier still counts, even though the drive's code is ignored.
        expectTranslation(event, {0x20, 9, addrOf(mirror)});
    }

    // In descriptor format this block address puts 0x5D where a fixed record has its code.
    expectTranslation(
        {.path = member, .status = kFromDrive, .lba = 0x5Dull << 40, .descriptorFormat = true}, {});
}

TEST_F(EventTranslation, APathThatIsTooLongGivesNoAddress) {
    // With the controller's own two elements the path would have 49, one too many. Type and
    // subtype need no path and stay as they are; the address alone is lost.
    queueWithCount({.path = mirror.path(), .code = 0x14}, 47);
    expectDelivered({0x8000, 7});
    queueWithCount({.path = {0, 0, 0, 0, 0, 77}, .code = 0x27}, 48);
    expectDelivered({0x8});
    // For this code the count field is no length, so the event is valid, but it gives no path by
    // which to find the array or its subtype.
    queueWithCount(failureOf(member, 0xD2), 0x0301);  // a port's number and state
    expectDelivered({0x20});
}

}  // namespace
