#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "simulator/Path.h"

namespace sim {

class Disk;

/// The numbers are the access types of the unit pages.
enum class Level { Raid0 = 2, Raid1 = 3, Raid10 = 4 };
enum class ArrayStatus { Optimal = 0, Offline = 1, Degraded = 2 };
enum class MemberState { InService = 0, OutOfService = 1, Missing = 2 };
enum class TaskKind { Verify = 1, Rebuild = 2, Initialise = 3 };

struct Member {
    Disk* disk = nullptr;  ///< null if the firmware has never seen it
    std::uint32_t first = 0;
    std::uint32_t last = 0;
    MemberState state = MemberState::InService;
};

/// Background work. It runs by the sandbox's clock.
struct Task {
    TaskKind kind;
    std::chrono::microseconds start;
    std::chrono::microseconds duration;
    std::size_t member = 0;  ///< the one being rebuilt
    bool repairs = false;    ///< a verify that synchronises
    std::optional<std::chrono::microseconds> abortAt{};
};

/// An array as the firmware knows it. It stays readable after its deletion.
struct Array {
    std::uint8_t unit = 0;
    Level level = Level::Raid0;
    std::vector<Member> members;
    /// The metadata as defined, or as last written to a member.
    Bytes record;
    bool exists = false;

    std::optional<Task> task;  ///< as of the last request or Controller::settle()
    std::uint8_t priority = 0;
    std::uint8_t cacheMode = 0;  ///< 0 off, 1 on, 2 the third setting
    bool blocked = false;
    bool bootable = false;
    std::uint16_t subStatus = 0;  ///< reported as it is
    std::string osName;           ///< "sda"

    Path path() const { return kControllerPath / unit; }
    std::uint32_t id() const;
    std::string name() const;
    std::uint64_t blocks() const;
    ArrayStatus status() const;
    /// The record with the members' states and the task as they are now.
    Bytes currentRecord() const;
    /// Sets the entry of a member, or the spare's after them, in the record.
    void enter(std::size_t index, const Member& member);
};

}  // namespace sim
