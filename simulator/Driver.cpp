/*
 * Serves open and ioctl calls on a simulated device node. With the machine lock held, the device
 * number picks a controller and the ioctl code picks one of two buffer layouts: a 656-byte header
 * followed by its data area, or, for CSMI, one buffer that begins with a 20-byte header. Either
 * way the caller's bytes are copied into a Request, the controller serves it, and the Reply is
 * written back over the same buffer. A failure of the ioctl itself is returned as an errno, while
 * the firmware's status travels inside the header.
 */
#include "simulator/Driver.h"

#include "simulator/Simulator.h"
#include "simulator/firmware/Commands.h"

namespace sim {
namespace {

constexpr unsigned long kFirmwareCode = 0xAAAA, kCsmiCodes = 0xCC770000, kCsmiFunction = 0xFFFF;
constexpr std::size_t kLargestTransfer = 32 << 20;

namespace header {
constexpr std::size_t kSize = 656, kPath = 4, kCdb = 60, kLongestCdb = 12, kSense = 608;
constexpr Field kConstant = u8(57), kCdbLength = le16(72), kTimeout = le16(74),
                kSenseLength = le16(76), kStatus = le16(78), kBufferCount = le16(80),
                kDataAddress = le32(88), kDataLength = le32(92);
// Half-open ranges: {58, 60} covers bytes 58 and 59 and stops short of the CDB at 60.
constexpr std::pair<std::size_t, std::size_t> kReserved[] = {{0, 4}, {58, 60}, {82, 88}, {96, 608}};
constexpr std::uint8_t kTheConstant = 3;
}  // namespace header

namespace csmi {
constexpr std::size_t kHeaderSize = 20;
constexpr Field kLength = le32(4), kReturnCode = le32(8);
}  // namespace csmi

bool isValid(const Request& request) {
    using namespace header;
    const Bytes& bytes = request.header;
    const auto isZero = [&](std::pair<std::size_t, std::size_t> range) {
        return std::all_of(&bytes[range.first], &bytes[range.second], std::logical_not());
    };
    const std::size_t cdbLength = get(bytes, kCdbLength), dataLength = get(bytes, kDataLength);
    const std::size_t buffers = get(bytes, kBufferCount);

    // The bound on the CDB length must come before the check of the unused CDB bytes, since a
    // longer length would turn that range backwards. A 6-byte CDB, for example, needs zeros in
    // bytes 66 to 71.
    return std::ranges::all_of(kReserved, isZero) && get(bytes, kConstant) == kTheConstant &&
           directionOf(request) <= Direction::Both && get(bytes, kTimeout) > 0 && cdbLength > 0 &&
           cdbLength <= kLongestCdb && isZero({kCdb + cdbLength, kCdb + kLongestCdb}) &&
           get(bytes, kSenseLength) <= kSize - kSense && dataLength <= kLargestTransfer &&
           (buffers == 1 || (buffers == 0 && dataLength == 0));
}

int serveFirmwareRequest(Controller& controller, std::uint8_t* buffer) {
    using namespace header;
    Request request{.code = kFirmwareCode, .header = Bytes(buffer, buffer + kSize)};
    if (!isValid(request)) return EINVAL;

    // A kernel would find out by a page fault that the address was cut to 32 bits.
    auto* area = reinterpret_cast<std::uint8_t*>(get(request.header, kDataAddress));
    // The data area has to begin right behind the header. A buffer whose data area lies at 4 GiB
    // or above cannot pass, because the 32-bit field has lost the upper part of the address.
    if (area != buffer + kSize) return EFAULT;

    request.path = loadPath(request.header, kPath);
    request.cdb = slice(request.header, kCdb, get(request.header, kCdbLength));
    request.data.assign(area, area + get(request.header, kDataLength));

    const Reply reply = controller.serve(request);

    if (directionOf(request) != Direction::Out) {
        std::copy_n(reply.data.begin(), std::min(reply.data.size(), request.data.size()), area);
    }
    put(request.header, kStatus, reply.status);
    // isValid() has limited this length to 48, the room from byte 608 to the end of the header.
    putBytes(request.header, kSense, slice(reply.sense, 0, get(request.header, kSenseLength)));
    std::ranges::copy(request.header, buffer);
    return reply.error;
}

int serveCsmiRequest(Controller& controller, unsigned long code, std::uint8_t* buffer) {
    using namespace csmi;
    Request request{.code = code, .header = Bytes(buffer, buffer + kHeaderSize)};
    const std::size_t length = get(request.header, kLength);
    // The length counts the header too, so 20 is the smallest request and means no payload.
    if (length < kHeaderSize || length > kLargestTransfer) return EINVAL;
    request.data.assign(buffer, buffer + length);

    Reply reply = controller.serve(request);

    // The caller's header goes in first and the return code after it, or the old code would
    // overwrite the new one.
    putBytes(reply.data, 0, request.header);
    put(reply.data, kReturnCode, reply.status);
    std::copy_n(reply.data.begin(), std::min(reply.data.size(), length), buffer);
    return reply.error;
}

Controller* controllerAt(dev_t device) {
    for (Controller* controller : controllers()) {
        if (deviceNumber(*controller) == device) return controller;
    }
    return nullptr;
}

}  // namespace

int driver::open(dev_t device) {
    // Held until the request has been served. The lock is recursive, so the lookup may take it
    // again.
    const auto held = lock();
    const Controller* controller = controllerAt(device);
    return controller ? controller->openError : ENXIO;
}

int driver::control(dev_t device, unsigned long code, void* buffer) {
    const auto held = lock();
    Controller* controller = controllerAt(device);
    auto* bytes = static_cast<std::uint8_t*>(buffer);
    if (!controller) return ENODEV;
    if (!bytes) return EFAULT;
    if (code == kFirmwareCode) return serveFirmwareRequest(*controller, bytes);
    // Clearing the low 16 bits lets every code from 0xCC770000 to 0xCC77FFFF through to the
    // controller.
    if ((code & ~kCsmiFunction) == kCsmiCodes) return serveCsmiRequest(*controller, code, bytes);
    return ENOTTY;
}

}  // namespace sim
