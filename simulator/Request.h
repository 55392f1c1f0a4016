#pragma once

#include <cerrno>
#include <functional>
#include <iosfwd>

#include "simulator/Path.h"

namespace sim {

class Device;
struct Array;

/// What a request asks for.
enum class Op {
    Any,  ///< in a Match only
    Unknown,

    // Questions to the firmware.
    Configuration,
    Capabilities,
    DeviceList,
    Settings,
    TrueId,
    TaskPage,
    ArrayMetadata,
    DiskInfo,
    ReadMetadata,
    Events,
    // Questions to a device.
    Inquiry,
    Vpd,
    ModeSense,
    RequestSense,
    TestUnitReady,
    ReadCapacity,
    Read,
    ReadBuffer,
    ReceiveDiagnostic,
    // CSMI questions to the driver.
    DriverConfig,
    PhyInfo,
    SmpPassThrough,
    FlashConfig,
    SegmentProperties,
    ReadSegment,

    // All from here on change something.
    WriteSegment,
    ModeSelect,
    Write,
    WriteBuffer,
    SendDiagnostic,
    WriteMetadata,
    DefineLogicalDevice,
    DefineArray,
    DeleteArray,
    Initialise,
    Verify,
    Rebuild,
    Reactivate,
    MarkBootable,
    CreateSpare,
    DeleteSpare,
    ChangeDrive,
    FailDrive,
    ConfigureSingle,
    ReleaseSingle,
    Block,
    Unblock,
    SetCache,
    AbortTask,
    SetPriority,
    Rescan,
};

constexpr bool changesSomething(Op op) { return op >= Op::WriteSegment; }
std::ostream& operator<<(std::ostream& stream, Op op);

/// One ioctl, as it arrived.
struct Request {
    Op op = Op::Unknown;
    unsigned long code = 0;  ///< of the ioctl
    Bytes header{};          ///< 656 bytes; 20 for CSMI
    Path path{};
    Bytes cdb{};
    Bytes data{};  ///< the data area, up to the header's data length; for CSMI the whole buffer

    Device* device = nullptr;  ///< what the path named; a member's path names both
    Array* array = nullptr;
    bool succeeded = false;  ///< in the log only
};

std::ostream& operator<<(std::ostream& stream, const Request& request);

/// Completion statuses of the firmware.
constexpr std::uint32_t kGood = 0, kCheckCondition = 2, kRefused = 4, kBusy = 8, kNoDevice = 0x11;

/// What goes back to the caller.
struct Reply {
    int error = 0;                 ///< errno, if the ioctl itself fails
    std::uint32_t status = kGood;  ///< for CSMI the header's return code
    Bytes sense{};
    /// Cut to the room there is, and dropped if the request only sends. For CSMI it has the offsets
    /// of the whole buffer, but its first 20 bytes are not used.
    Bytes data{};
};

Reply success(Bytes data = {});
Reply ioctlError(int error = EIO);
Reply firmwareStatus(std::uint32_t status = kRefused);
Reply checkCondition(std::uint8_t key, std::uint8_t code, std::uint8_t qualifier = 0);

/// Picks requests: those that fit every field that is set.
struct Match {
    Op op = Op::Any;
    const Device* device = nullptr;
    const Array* array = nullptr;
    std::function<bool(const Request&)> where{};
    int nth = 0;  ///< only the n-th of them from now on, counted from 1
};

}  // namespace sim
