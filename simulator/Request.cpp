/*
 * Prints operations and requests, and builds the usual replies, in which whatever is not set keeps
 * its default of success.
 */
#include "simulator/Request.h"

#include <ostream>

#include "simulator/devices/Sense.h"
#include "simulator/firmware/Commands.h"

namespace sim {

std::ostream& operator<<(std::ostream& stream, Op op) { return stream << nameOf(op); }

std::ostream& operator<<(std::ostream& stream, const Request& request) {
    stream << request.op << " {";
    // Taken as int because a stream prints a std::uint8_t as a character.
    for (const int element : request.path) stream << ' ' << element;
    return stream << " }";
}

Reply success(Bytes data) { return {.data = std::move(data)}; }
Reply ioctlError(int error) { return {.error = error}; }
Reply firmwareStatus(std::uint32_t status) { return {.status = status}; }

Reply checkCondition(std::uint8_t key, std::uint8_t code, std::uint8_t qualifier) {
    return {.status = kCheckCondition, .sense = sense::fixed(key, code, qualifier)};
}

Bytes sense::fixed(std::uint8_t key, std::uint8_t code, std::uint8_t qualifier) {
    // Counts the bytes behind byte 7, where it is stored itself: 8 + 10 makes the 18 bytes
    // returned.
    constexpr std::uint8_t kFurtherBytes = 10;
    return {kFixedFormat, 0,         key, 0, 0, 0, 0, kFurtherBytes, 0, 0, 0, 0,
            code,         qualifier, 0,   0, 0, 0};
}

}  // namespace sim
