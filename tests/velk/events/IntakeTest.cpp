/*
 * Polls a simulated controller and checks how its events are numbered, stored and handed out as
 * log text, whole records or a collection. The tests queue events that carry a mark in their block
 * address, take them in, and compare the marks with the numbers given, so a lost, repeated or
 * misnumbered event shows. Numbering rests on the file kStore, which outlives a rebuild and is
 * shared with forked child processes, while each child has its own copy of the simulated
 * controller.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "foundation/GenericRecord.h"
#include "simulator/Sandbox.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/FailingAllocations.h"
#include "tests/support/Files.h"
#include "tests/velk/events/EventTest.h"

using namespace testing;
using sim::Op;

namespace {

// Takes anything that iterates over MebraEvent, so the vector from collect() and a
// MebraEventCollection can be compared alike.
std::vector<std::uint32_t> numbersOf(const auto& events) {
    std::vector<std::uint32_t> numbers;
    for (const MebraEvent& event : events) numbers.push_back(event.eventNumber);
    return numbers;
}

class EventIntake : public EventTest {
protected:
    EventIntake() { rebuild(); }

    void queue(const Numbers& marks) {
        for (const std::uint32_t mark : marks) controller.queueEvent({.lba = mark});
    }

    // Loops because the marks may be more than one poll takes in; it returns once the simulated
    // controller's queue is empty.
    void takeIn(const Numbers& marks) {
        queue(marks);
        while (!controller.events.empty()) poll();
    }

    MebraEventCollection events{0, 1, 0};
    std::vector<GenericRecord> records;
};

TEST_F(EventIntake, LogsTheEventsFromTheStartNumberOn) {
    EXPECT_EQ(poll(), "<EventLog></EventLog>");
    // A poll that finds no event must not create the store.
    EXPECT_FALSE(fileExists(kStore));

    controller.queueEvent({});
    controller.queueEvent({.path = {0, 0, 0xC0}, .code = 0x13});
    EXPECT_EQ(poll(1),
              "<EventLog><Event Sequence=\"1\" Qual=\"7\" LDPath=\"c0\" Status=\"80\" "
              "SenseKey=\"1\" AdditionalSenseCode=\"13\" LBA=\" LBA 0x00000000\" "
              "Description=\"SetInformationEvent,ScsiStatGenerated,MgtUpdate,VerifyStarted\">"
              "</Event></EventLog>");
    // The argument is the first number wanted: 1 gave the second event alone, 0 gives both, and 2,
    // one past the last, gives an empty log.
    EXPECT_THAT(numbersIn(poll(0)), ElementsAre(0, 1));
    EXPECT_EQ(poll(2), "<EventLog></EventLog>");
    EXPECT_EQ(poll(0xFFFFFFFF), "<EventLog></EventLog>");
}

TEST_F(EventIntake, StoresAndHandsOutWholeRecords) {
    const sim::Event event{.path = {0, 0, 0xC0, 1}, .lba = 0x1234};
    queue({1});
    controller.queueEvent(event);
    // One record stands in the vector beforehand, so the size of 2 below shows that the call
    // appends to what the caller passed.
    records.resize(1);
    ASSERT_THAT(lib.getEvents(controllerAddr, 1, records), IsSuccess());

    // A stored record is these 22 bytes, then the event's own record, then zeros up to 520 bytes.
    // The event numbered 1 therefore starts at byte 520 of the store.
    sim::Bytes expected{104, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 104, 0, 0, 0};
    sim::append(expected, event.record());
    expected.resize(520);
    ASSERT_THAT(records, SizeIs(2));
    EXPECT_THAT(records[1].bytes, ElementsAreArray(expected));
    EXPECT_EQ(readFile(kStore).substr(520), std::string(expected.begin(), expected.end()));
}

TEST_F(EventIntake, GivesAnInvalidEventNoNumber) {
    queue({10});
    controller.queueEvent({.status = 0x81, .lba = 11});
    // One more than the 48 path elements that a record has room for.
    queueWithCount({.lba = 12}, 49);
    queueWithCount({.code = 0xD2, .lba = 13}, 0x0301);  // a port's number and state

    const std::string log = poll();
    EXPECT_THAT(marksIn(log), ElementsAre(10, 13));
    // The dropped events leave no gap: mark 13 gets number 1, right after mark 10.
    EXPECT_THAT(numbersIn(log), ElementsAre(0, 1));
}

TEST_F(EventIntake, NumbersOnFromTheLastValidRecordOfADamagedStore) {
    takeIn({10, 11});
    // One whole record's length of 0xFF. Counting on from its number, 0xFFFFFFFF, would wrap to 0,
    // so the next event must follow number 1 instead.
    writeFile(kStore, readFile(kStore) + std::string(520, '\xFF'));
    queue({12});

    EXPECT_THAT(numbersIn(poll()), ElementsAre(0, 1, 2));
    ASSERT_THAT(lib.getEvents(controllerAddr, 0, records), IsSuccess());
    // The log text leaves the damaged record out, but raw records and the collection still include
    // it, hence four entries.
    EXPECT_THAT(records, SizeIs(4));
    EXPECT_THAT(numbersOf(collect()), ElementsAre(0, 1, 0xFFFFFFFF, 2));
}

TEST_F(EventIntake, NumbersOnAcrossProcessesAndKeepsTheNewest99) {
    EXPECT_TRUE(ChildProcess([&] { takeIn(range(0, 70)); }).succeeds());
    takeIn(range(70, 50));

    const std::string log = poll();
    // 70 and 50 events make numbers 0 to 119, of which the newest 99 start at 21. Marks equal
    // numbers here because both count from 0 in the same order.
    EXPECT_EQ(numbersIn(log), range(21, 99));
    EXPECT_EQ(marksIn(log), range(21, 99));
}

// Anyone may make a name in /var/lock. The controller hands out each event once, so a store that
// cannot be trusted or replaced must not swallow them, nor set the numbers back behind a host's
// cursor.
TEST_F(EventIntake, APlantedStoreHidesNoEvent) {
    const std::string path = sim::sandbox::realPath(kStore);
    for (const Plant& c : plantsOfAnotherUser()) {
        SCOPED_TRACE(c.why);
        // Runs in a child so that the parent's library and controller stay untouched for the next
        // plant. Files are shared, which is why they are removed after each round.
        ChildProcess host([&] {
            takeIn({1, 2});
            EXPECT_THAT(numbersOf(collect()), ElementsAre(0, 1));
            rebuild();  // a new tree's store, which has not read the file yet
            writeFile("/var/log/elsewhere");
            writeFile("/var/log/krerror.txt");
            std::filesystem::remove(path);
            c.plant();

            for (const std::uint32_t mark : {10, 11, 12}) {
                queue({mark});
                // Starting at number 2 skips the first two events. With mark 11 the log must hold
                // 10 and 11, so the earlier event survived the rebuild in spite of the plant.
                EXPECT_EQ(marksIn(poll(2)), range(10, mark - 9));
                rebuild();
            }
            EXPECT_THAT(numbersOf(collect()), ElementsAre(2, 3, 4));
            const std::string errors = readFile("/var/log/krerror.txt");
            EXPECT_NE(errors.find("*** Untrusted Record Store: "), std::string::npos);
            // The first and last match coincide, so three polls with rebuilds between them wrote a
            // single entry.
            EXPECT_EQ(errors.find("*** Untrusted Record Store: "),
                      errors.rfind("*** Untrusted Record Store: "));
            EXPECT_EQ(readFile("/var/log/elsewhere"), "") << "left alone";
        });
        EXPECT_TRUE(host.succeeds());
        std::filesystem::remove_all(path);
        std::filesystem::remove_all(sim::sandbox::realPath("/var/lock/MebraVelk-0"));
        std::filesystem::remove(sim::sandbox::realPath("/var/log/elsewhere"));
    }
}

TEST_F(EventIntake, TwoProcessesPollingAtOnceLoseAndRepeatNothing) {
    const auto poller = [&](std::uint32_t firstMark, const char* mine, const char* other) {
        return [=, this] {
            writeFile(mine);
            // Each process announces itself and waits for the other, so that their polls overlap.
            // Both children must be started before either is waited for.
            ASSERT_TRUE(eventually([&] { return fileExists(other); }));
            for (std::uint32_t i = 0; i < 48; i += 2) takeIn(range(firstMark + i, 2));
        };
    };
    ChildProcess first(poller(0, "/var/lock/first", "/var/lock/second"));
    ChildProcess second(poller(48, "/var/lock/second", "/var/lock/first"));
    ASSERT_TRUE(first.succeeds());
    ASSERT_TRUE(second.succeeds());

    const std::string log = poll();
    EXPECT_EQ(numbersIn(log), range(0, 96));
    // The order of marks depends on how the processes interleave, but the numbers must run from 0
    // to 95. The 96 events stay below the 99 that are kept, so none is missing through age.
    EXPECT_THAT(marksIn(log), UnorderedElementsAreArray(range(0, 96)));
}

TEST_F(EventIntake, ReportsAFailedRequestInEveryForm) {
    takeIn({10, 11});
    controller.fail({Op::Events}, sim::ioctlError(EIO));

    char* text = nullptr;
    EXPECT_THAT(lib.getEvents(controllerAddr, 0, &text), HasCode(-4));
    // Even a failed call hands out a buffer to free, and its text differs from the empty log of a
    // successful poll.
    EXPECT_STREQ(text, "<EventLog/>");
    lib.freeBuffer(text);

    EXPECT_THAT(lib.getEvents(controllerAddr, 0, records), HasCode(-4));
    EXPECT_THAT(records, IsEmpty());

    EXPECT_THAT(lib.getEvents(controllerAddr, events), HasCode(-4));
    // The stored events are delivered despite the error code, and count as delivered: collect()
    // finds nothing afterwards.
    EXPECT_THAT(numbersOf(events), ElementsAre(0, 1));
    controller.clearFaults();
    EXPECT_THAT(collect(), IsEmpty());
}

TEST_F(EventIntake, ARefusedQueryDrainsNothing) {
    const sim::Disk& disk = controller.addDisk();
    rebuild();
    queue({10});

    char* text = nullptr;
    for (const Addr& addr : {Addr(1), addrOf(disk)}) {
        EXPECT_THAT(lib.getEvents(addr, 0, &text), HasCode(-2));
        EXPECT_THAT(lib.getEvents(addr, events), HasCode(-2));
    }
    EXPECT_THAT(lib.getEvents(controllerAddr, 0, nullptr), HasCode(-2));
    EXPECT_EQ(text, nullptr);
    // No request may go out, since the controller gives up an event once it is asked and the
    // answer would have nowhere to go.
    EXPECT_THAT(controller.log, IsEmpty());
}

TEST_F(EventIntake, AReusedCollectionGetsEachEventOnce) {
    takeIn(range(0, 110));
    for (const Numbers& marks : {Numbers{}, {}, {1, 2}, {}, {3}}) {
        queue(marks);
        ASSERT_THAT(lib.getEvents(controllerAddr, events), IsSuccess());
    }
    // Of numbers 0 to 109 the newest 99 start at 11; three more events bring the collection to 102
    // entries, ending at 112.
    EXPECT_EQ(numbersOf(events), range(11, 102));

    // A second library instance given the same collection must add just the new event, not the
    // stored ones again.
    VelkLib successor;
    successor.getSystemConfig();
    queue({4});
    ASSERT_THAT(successor.getEvents(controllerAddr, events), IsSuccess());
    EXPECT_EQ(numbersOf(events), range(11, 103));
}

TEST_F(EventIntake, EachControllerHasItsOwnNumbersAndCursor) {
    for (int i = 1; i <= 100; ++i) sim::addController();
    rebuild();
    queue({1, 2, 3});
    ASSERT_THAT(lib.getEvents(controllerAddr, events), IsSuccess());
    ASSERT_THAT(lib.getEvents(Addr(100), events), IsSuccess());  // which has nothing yet

    sim::controllers()[100]->queueEvent({});
    // A cursor shared between controllers would already stand past 0 and hide this event, which
    // has number 0 on its own controller.
    EXPECT_THAT(numbersOf(collect(100)), ElementsAre(0));
    EXPECT_THAT(collect(100), IsEmpty());
    EXPECT_THAT(collect(0), IsEmpty());
}

TEST_F(EventIntake, DeliversLaterWhatTheCollectionHadNoRoomFor) {
    SKIP_WITHOUT_OWN_HEAP();
    takeIn(range(0, 60));
    {
        // Room for 50 events cannot be had, so the collection stops at 49. The shortage ends with
        // this block, and the next call must deliver the remaining 11.
        const auto shortage = FailingAllocations::atLeast(50 * sizeof(MebraEvent));
        EXPECT_EQ(lib.getEvents(controllerAddr, events).getReturn(), -3);
    }
    EXPECT_EQ(events.NumEntries(), 49u);
    EXPECT_THAT(lib.getEvents(controllerAddr, events), IsSuccess());
    EXPECT_EQ(numbersOf(events), range(0, 60));
}

}  // namespace
