#pragma once

#include <chrono>
#include <string>

#include "foundation/MebraEventCollection.h"
#include "tests/velk/VelkTest.h"

/// Polls the controller for events. The clock stands still, so only a test's first poll does the
/// housekeeping.
class EventTest : public VelkTest {
protected:
    static constexpr std::int32_t kNow = 1'700'000'000;
    static constexpr std::uint8_t kFromDrive = 2;  ///< The status of a drive's own sense data.

    EventTest() { sim::sandbox::freezeClock(std::chrono::seconds(kNow)); }

    /// The event log's text.
    std::string poll(unsigned long first = 0, std::uint32_t adapterID = 0) {
        char* text = nullptr;
        EXPECT_THAT(lib.getEvents(Addr(adapterID), first, &text), IsSuccess());
        const std::string log = text ? text : "";
        lib.freeBuffer(text);
        return log;
    }

    /// The events that have not yet been delivered in a collection.
    std::vector<MebraEvent> collect(std::uint32_t adapterID = 0) {
        MebraEventCollection events(0, 8, 0);
        EXPECT_THAT(lib.getEvents(Addr(adapterID), events), IsSuccess());
        return {events.begin(), events.end()};
    }

    /// Queues an event whose path claims to have `count` elements below the controller.
    void queueWithCount(const sim::Event& event, std::uint16_t count) {
        sim::put(controller.events.emplace_back(event.record()), sim::le16(0), count);
    }
};
