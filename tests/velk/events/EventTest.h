#pragma once

#include <chrono>
#include <numeric>
#include <string>
#include <vector>

#include "foundation/MebraEventCollection.h"
#include "tests/velk/VelkTest.h"

/// Polls the controller for events. The clock stands still, so only a test's first poll does the
/// housekeeping.
class EventTest : public VelkTest {
protected:
    static constexpr std::int32_t kNow = 1'700'000'000;
    static constexpr std::uint8_t kFromDrive = 2;  ///< The status of a drive's own sense data.

    using Numbers = std::vector<std::uint32_t>;

    EventTest() { sim::sandbox::freezeClock(std::chrono::seconds(kNow)); }

    static Numbers range(std::uint32_t first, std::size_t count) {
        Numbers numbers(count);
        std::iota(numbers.begin(), numbers.end(), first);
        return numbers;
    }

    /// The events' numbers in an event log's text.
    static Numbers numbersIn(const std::string& log) { return valuesIn(log, "Sequence"); }
    /// Their block addresses, by which the tests tell their events apart.
    static Numbers marksIn(const std::string& log) { return valuesIn(log, "LBA"); }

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

private:
    static Numbers valuesIn(const std::string& log, const char* attribute) {
        Numbers numbers;
        for (const std::string& value : Element::parse(log).valuesOf("Event", attribute)) {
            const std::string digits = value.substr(value.find_first_of("0123456789"));
            numbers.push_back(std::stoul(digits, nullptr, 0));
        }
        return numbers;
    }
};
