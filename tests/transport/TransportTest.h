#pragma once

#include <cstdint>
#include <string>

#include <gmock/gmock.h>

#include "foundation/LDTree.h"
#include "simulator/Simulator.h"
#include "tests/support/Hex.h"
#include "tests/support/RetMatchers.h"
#include "transport/LinuxVelkConfigBuilder.h"

inline sim::Bytes bytesOf(ByteView view) { return {view.begin(), view.end()}; }

inline _LDTree pathOf(const sim::Path& elements) { return _LDTree::read(sim::storePath(elements)); }

/// `size` bytes that count up from 0, so that a field's value shows where it was read.
inline sim::Bytes counting(std::size_t size) {
    sim::Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = i & 0xFF;
    return bytes;
}

/// What a firmware request's header should hold.
struct Header {
    const char* cdb;
    std::uint8_t direction;
    std::uint32_t dataLength;
    std::uint16_t timeout = 60;
    std::uint16_t buffers = 1;
    std::uint16_t senseLength = 16;
};

/// Checks all 656 bytes but the data address, on which the driver itself insists.
inline void expectHeader(const sim::Request& request, const sim::Path& path, const Header& header) {
    using namespace sim;
    Bytes expected(656);
    putBytes(expected, 4, storePath(path));
    putBytes(expected, 56, {header.direction, 3});
    putBytes(expected, 60, hex(header.cdb));
    put(expected, le16(72), hex(header.cdb).size());
    put(expected, le16(74), header.timeout);
    put(expected, le16(76), header.senseLength);
    put(expected, le16(80), header.buffers);
    put(expected, le32(88), get(request.header, le32(88)));
    put(expected, le32(92), header.dataLength);

    EXPECT_EQ(request.code, 0xAAAAu);
    EXPECT_EQ(slice(request.header, 0, 96), slice(expected, 0, 96));
    EXPECT_TRUE(request.header == expected) << "beyond byte 95";
}

/// One SAS controller with one disk, discovered as adapter 0.
class TransportTest : public testing::Test {
protected:
    static constexpr int kAdapter = 0;

    TransportTest() { LinuxVelkConfigBuilder::findControllers(true); }
    ~TransportTest() override { sim::removeAllControllers(); }

    /// From now on the controller gives this reply to anything, unchecked.
    void answerAllWith(const sim::Reply& reply) {
        controller.clearFaults();
        controller.answer({}, reply);
    }

    sim::Controller& controller = sim::addController();
    sim::Disk& disk = controller.addDisk();
    const _LDTree controllerPath = pathOf(sim::kControllerPath);
    const _LDTree diskPath = pathOf(disk.path());
};
