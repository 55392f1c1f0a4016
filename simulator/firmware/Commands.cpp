/*
 * Recognises requests by tables, one each for firmware commands, SCSI commands to devices and CSMI
 * ioctls. classify() turns the raw request into an operation; the other lookups start from an
 * operation, so isWellFormed() needs the request's op to be set beforehand. Adding a command means
 * adding a row, whose position matters where two rows share a command block.
 */
#include "simulator/firmware/Commands.h"

#include <optional>

namespace sim {
namespace {

using enum Direction;

constexpr Field kDirection = u8(56);

// A row matches when the chosen byte, after the mask, equals the value. {1, 0x01, 0x01} looks at
// the lowest bit of byte 1 alone, while the default mask compares the whole byte.
struct Selector {
    std::size_t byte = 0;
    std::uint8_t value = 0;
    std::uint8_t mask = 0xFF;
};

// With mask 0 and value 0 the test is 0 == 0, so the opcode and length decide.
constexpr Selector kAlways{.mask = 0};

/// How much data goes with a firmware command: a fixed length, or one of these.
constexpr int kNoData = 0, kAsInCdb = -1, kAnyLength = -2;

// A device row without a direction accepts whichever the header gives. The data length is checked
// for firmware rows alone.
struct Command {
    Op op;
    const char* name;
    std::uint8_t opcode;
    std::size_t cdbLength;
    Selector selector;
    std::optional<Direction> direction;
    int dataLength = kAnyLength;
};

// Fills the first two members of a row, so that the name printed for an operation is spelled like
// its enumerator.
#define NAMED(op) Op::op, #op

// Of two rows with the same command block, the first is for the controller or its channel and the
// second for an array.
constexpr Command kFirmwareCommands[] = {
    {NAMED(Configuration), 0x5A, 10, {2, 0x00}, In, kAsInCdb},
    {NAMED(TaskPage), 0x5A, 10, {2, 0x00}, In, kAsInCdb},
    {NAMED(DeviceList), 0x5A, 10, {2, 0x01}, In, kAsInCdb},
    {NAMED(ArrayMetadata), 0x5A, 10, {2, 0x01}, In, kAsInCdb},
    {NAMED(Settings), 0x5A, 10, {2, 0x02}, In, kAsInCdb},
    {NAMED(Capabilities), 0x5A, 10, {2, 0x03}, In, kAsInCdb},
    {NAMED(TrueId), 0x5A, 10, {2, 0x0B}, Both, kAsInCdb},
    {NAMED(DiskInfo), 0xEE, 12, kAlways, In, kAsInCdb},
    {NAMED(ReadMetadata), 0x98, 10, {2, 0x01}, In, kAsInCdb},
    {NAMED(Events), 0x4D, 12, kAlways, In, kAsInCdb},
    {NAMED(WriteMetadata), 0x99, 10, kAlways, Out, 512},
    {NAMED(DefineLogicalDevice), 0x55, 10, kAlways, Both, kAsInCdb},
    {NAMED(DefineArray), 0xBC, 10, kAlways, Out},
    {NAMED(DeleteArray), 0xBB, 12, {1, 0x02}, Out},
    {NAMED(Rebuild), 0xBB, 10, {1, 0x04}, Out},
    {NAMED(Verify), 0xBB, 10, {1, 0x05}, Out},
    {NAMED(Initialise), 0xBF, 12, kAlways, Out},
    {NAMED(Reactivate), 0xA3, 10, kAlways, Out},
    {NAMED(MarkBootable), 0xA8, 10, kAlways, Out, kNoData},
    {NAMED(ChangeDrive), 0xBD, 12, {1, 0x00}, Out, kAsInCdb},
    {NAMED(CreateSpare), 0xBD, 12, {1, 0x01}, Out, kAsInCdb},
    {NAMED(DeleteSpare), 0xBD, 12, {1, 0x02}, Out, kNoData},
    {NAMED(FailDrive), 0xA1, 10, kAlways, Out, kNoData},
    {NAMED(ConfigureSingle), 0x4A, 10, {2, 0x00}, Out},
    {NAMED(ReleaseSingle), 0x4A, 10, {2, 0x01}, Out},
    {NAMED(Block), 0xA0, 10, {4, 0x00}, Out, kNoData},
    {NAMED(Unblock), 0xA0, 10, {4, 0x01}, Out, kNoData},
    {NAMED(SetCache), 0x4C, 12, kAlways, Out},
    {NAMED(AbortTask), 0x17, 10, kAlways, Out},
    {NAMED(SetPriority), 0xA4, 10, {1, 0x19}, Out},
    {NAMED(Rescan), 0xA2, 12, kAlways, Out, kNoData},
};

// Being in this table is what makes an operation one for a device. INQUIRY has two rows, told
// apart by the lowest bit of byte 1, which asks for a vital product data page.
constexpr Command kDeviceCommands[] = {
    {NAMED(TestUnitReady), 0x00, 6, kAlways, std::nullopt},
    {NAMED(RequestSense), 0x03, 6, kAlways, In},
    {NAMED(Inquiry), 0x12, 6, {1, 0x00, 0x01}, In},
    {NAMED(Vpd), 0x12, 6, {1, 0x01, 0x01}, In},
    {NAMED(ModeSelect), 0x15, 6, kAlways, Out},
    {NAMED(ModeSense), 0x1A, 6, kAlways, In},
    {NAMED(ReceiveDiagnostic), 0x1C, 6, {1, 0x01}, In},
    {NAMED(SendDiagnostic), 0x1D, 6, {1, 0x10}, Out},
    {NAMED(ReadCapacity), 0x25, 10, kAlways, In},
    {NAMED(Read), 0x28, 10, kAlways, In},
    {NAMED(Write), 0x2A, 10, kAlways, Out},
    {NAMED(WriteBuffer), 0x3B, 10, {1, 0x01}, Out},
    {NAMED(ReadBuffer), 0x3C, 10, {1, 0x01}, In},
};

constexpr struct {
    Op op;
    const char* name;
    unsigned long code;
} kCsmiCommands[] = {
    {NAMED(DriverConfig), 0xCC770002},      {NAMED(PhyInfo), 0xCC770014},
    {NAMED(SmpPassThrough), 0xCC770017},    {NAMED(FlashConfig), 0xCC778001},
    {NAMED(SegmentProperties), 0xCC778002}, {NAMED(WriteSegment), 0xCC778003},
    {NAMED(ReadSegment), 0xCC778004},
};

#undef NAMED

// Gives a pointer into the static table, or null for an operation that has no row there.
template <typename Row, std::size_t kCount>
const Row* rowOf(const Row (&table)[kCount], Op op) {
    const Row* row = std::ranges::find(table, op, &Row::op);
    return row == std::end(table) ? nullptr : row;
}

bool fits(const Command& command, const Request& request) {
    const Bytes& cdb = request.cdb;
    // The length is compared first, so an empty command block is rejected before its first byte is
    // read.
    if (cdb.size() != command.cdbLength || cdb[0] != command.opcode) return false;
    if ((cdb[command.selector.byte] & command.selector.mask) != command.selector.value)
        return false;
    // Here the path decides between rows with equal command blocks. 0x5A with 0x00 in byte 2 is
    // Configuration on the root or controller path; elsewhere this row fails and the search goes
    // on to TaskPage. The row with the path test must therefore stand first in the table.
    if (command.op == Op::DeviceList) return request.path == kChannelPath;
    if (command.op == Op::Configuration) {
        return request.path == kRootPath || request.path == kControllerPath;
    }
    return true;
}

}  // namespace

Direction directionOf(const Request& request) {
    return static_cast<Direction>(get(request.header, kDirection));
}

// The ioctl code of a CSMI request settles it without a look at the command block. The device and
// firmware tables share no opcode, so their order here does not affect the result.
Op classify(const Request& request) {
    for (const auto& command : kCsmiCommands) {
        if (command.code == request.code) return command.op;
    }
    for (const Command& command : kDeviceCommands) {
        if (fits(command, request)) return command.op;
    }
    for (const Command& command : kFirmwareCommands) {
        if (fits(command, request)) return command.op;
    }
    return Op::Unknown;
}

bool isWellFormed(const Request& request) {
    constexpr Field kLengthInCdb = be16(7);
    const Direction direction = directionOf(request);
    if (const Command* command = rowOf(kDeviceCommands, request.op)) {
        // For device commands a header that says Both is accepted as well. A row without a
        // direction falls back to the request's own, which makes the comparison true.
        return direction == Both || direction == command->direction.value_or(direction);
    }
    const Command* command = rowOf(kFirmwareCommands, request.op);
    // Firmware commands need exactly the direction of their row. CSMI and unknown operations have
    // no row in either table and are refused here.
    if (!command || direction != command->direction) return false;
    switch (command->dataLength) {
        case kAnyLength: return true;
        // Bytes 7 and 8 hold the length, high byte first: 0x02 0x00 calls for exactly 512 bytes of
        // data.
        case kAsInCdb: return request.data.size() == get(request.cdb, kLengthInCdb);
        default: return request.data.size() == static_cast<std::size_t>(command->dataLength);
    }
}

bool isForDevice(Op op) { return rowOf(kDeviceCommands, op); }

const char* nameOf(Op op) {
    if (const auto* row = rowOf(kFirmwareCommands, op)) return row->name;
    if (const auto* row = rowOf(kDeviceCommands, op)) return row->name;
    if (const auto* row = rowOf(kCsmiCommands, op)) return row->name;
    return op == Op::Any ? "Any" : "Unknown";
}

}  // namespace sim
