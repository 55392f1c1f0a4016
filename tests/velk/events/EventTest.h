#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <numeric>
#include <string>
#include <vector>

#include "foundation/MebraEventCollection.h"
#include "simulator/Sandbox.h"
#include "tests/support/Files.h"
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

    /// The controller's event store, in /var/lock, where anyone may make a name first.
    static constexpr char kStore[] = "/var/lock/MebraShMem-512-0-evt";

    /// What another user can make at the store's name before the library does. A link points at
    /// "/var/log/elsewhere", which must exist before the plant is made.
    struct Plant {
        const char* why;
        std::function<void()> plant;
    };
    static std::vector<Plant> plantsOfAnotherUser() {
        const std::string store = sim::sandbox::realPath(kStore);
        const std::string elsewhere = sim::sandbox::realPath("/var/log/elsewhere");
        return {
            {"a folder", [=] { std::filesystem::create_directory(store); }},
            {"a pipe", [=] { ASSERT_EQ(mkfifo(store.c_str(), 0600), 0); }},
            {"another user's file",
             [=] {
                 writeFile(kStore);
                 ASSERT_EQ(chown(store.c_str(), geteuid() + 1, -1), 0);
             }},
            {"a link", [=] { std::filesystem::create_symlink(elsewhere, store); }},
            {"a hard link", [=] { std::filesystem::create_hard_link(elsewhere, store); }},
        };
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
