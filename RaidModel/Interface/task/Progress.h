#pragma once

#include <cstdint>
#include <string>

#include "foundation/Addr.h"
#include "foundation/Enums.h"

class Writer;

/// The state of one task of a controller, a hard drive or a logical drive.
class Progress {
public:
    Progress() = default;
    Progress(EnumTaskType type, std::uint32_t logicalDrive, EnumTaskState status,
             std::uint32_t percent);
    Progress(EnumTaskType type, const Addr& device, EnumTaskState status, std::uint32_t percent);

    // By assignment, because copy construction of the address would lose its chunk ID.
    Progress(const Progress& other) { *this = other; }
    Progress& operator=(const Progress&) = default;

    bool operator==(const Progress&) const = default;

    EnumTaskType getType() const { return type_; }
    std::uint32_t getLogicalDrive() const { return logicalDrive_; }
    EnumTaskState getStatus() const { return status_; }
    std::uint32_t getPercent() const { return percent_; }
    std::uint32_t getExplanation() const { return furtherInformation_; }
    EnumPriorityLevel getPriority() const { return priority_; }
    std::uint32_t getTaskID() const { return taskID_; }
    Addr& getDeviceAddr() { return device_; }
    const Addr& getDeviceAddr() const { return device_; }

    void setType(EnumTaskType type) { type_ = type; }
    void setLogicalDrive(std::uint32_t id) { logicalDrive_ = id; }
    void setStatus(EnumTaskState status) { status_ = status; }
    void setPercent(std::uint32_t percent) { percent_ = percent; }
    void setExplanation(std::uint32_t code) { furtherInformation_ = code; }
    void setPriority(EnumPriorityLevel priority) { priority_ = priority; }
    void setTaskID(std::uint32_t id) { taskID_ = id; }
    /// Also takes the logical drive from the address, set or not.
    void setDeviceAddr(const Addr& device);

    /// Writes the whole "Progress" element.
    void writeTo(Writer* writer) const;
    /// The element's text; empty when memory ran out.
    std::string toXML() const;

private:
    EnumTaskType type_ = EnumTaskType::None;
    std::uint32_t logicalDrive_ = MAX_LONG;
    Addr device_;
    EnumTaskState status_ = EnumTaskState::None;
    std::uint32_t percent_ = 0;
    std::uint32_t furtherInformation_ = 0;
    EnumPriorityLevel priority_ = EnumPriorityLevel::Low;
    std::uint32_t taskID_ = MAX_LONG;
};
