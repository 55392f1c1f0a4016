/*
 * Ties the simulator's objects to those of the library under test. rebuild() has the library build
 * its tree and keeps the parsed document; the address look-ups search that document, and the
 * object look-ups pass the address found to the adapter. Both therefore show the state at the last
 * rebuild(), not what the simulator has changed since.
 */
#include "tests/velk/VelkTest.h"

#include <memory>
#include <sstream>
#include <stdexcept>

#include "velk/controller/VelkAdapter.h"
#include "velk/device/VelkHardDrive.h"
#include "velk/logical/VelkBasicLogicalDrive.h"

namespace {

template <typename Node>
Node& required(RaidObject* object) {
    if (Node* node = objectCast<Node>(object)) return *node;
    throw std::runtime_error(std::string("the tree has no such ") + Node::kTypeName);
}

}  // namespace

// Builds the new library in the same storage, so references to `lib` stay good. The document is
// emptied too, or look-ups would go on answering from the old tree.
void VelkTest::restartHost() {
    std::destroy_at(&lib);
    std::construct_at(&lib);
    document = Element();
}

const Element& VelkTest::rebuild() {
    char* text = nullptr;
    EXPECT_THAT(lib.getSystemConfig(&text), IsSuccess());
    document = Element::parse(text ? text : "");
    lib.freeBuffer(text);

    // Copied before the log is cleared, so it includes the requests of this build.
    earlierRequests = controller.log;
    controller.clearLog();
    return document;
}

void VelkTest::falsify(const sim::Match& requests, sim::Field field, std::uint64_t value) {
    // Captures by value, because the controller keeps the function after this call has returned.
    controller.alter(requests, [=](const sim::Request&, sim::Reply& reply) {
        sim::put(reply.data, field, value);
    });
}

void VelkTest::falsifyUnit(std::size_t unit, sim::Field field, std::uint64_t value) {
    // Unit 2, the first array, thus starts at 4 + 2 * 108 = 220.
    constexpr std::size_t kFirstUnit = 4, kUnitSize = 108;
    falsify({sim::Op::Configuration}, field.at(kFirstUnit + unit * kUnitSize), value);
}

Addr VelkTest::addrOf(const sim::Device& device) const {
    return Addr::ofDevice(0, device.channel, device.id);
}

Addr VelkTest::addrOf(const sim::Path& logicalDrive) const {
    return Addr::ofLogicalDrive(0, std::stoi(logicalDriveAt(logicalDrive)["logicalDriveID"]));
}

Element VelkTest::elementOf(const sim::Device& device) const {
    // Device IDs may repeat on another channel, so the channel is picked first.
    const Element channel =
        controllerElement().only("Channel", "channelID=" + std::to_string(device.channel));
    for (const Element& child : channel.children) {
        if (child["deviceID"] == std::to_string(device.id)) return child;
    }
    throw std::runtime_error("the document has no device " + std::to_string(device.id));
}

Element VelkTest::logicalDriveAt(const sim::Path& path) const {
    std::ostringstream wanted;
    wanted << "LDPath=" << std::hex;
    // As int, an element prints as a number and not as a character. Digits are not padded: 0, 0,
    // 0xC0 becomes "00c0".
    for (const int element : path) wanted << element;

    const std::vector<Element> found = controllerElement().all("LogicalDrive", wanted.str());
    if (found.empty()) throw std::runtime_error("no logical drive has " + wanted.str());
    return found.front();
}

VelkAdapter& VelkTest::adapter(unsigned long index) const {
    return required<VelkAdapter>(lib.getAdapter(index));
}

VelkHardDrive& VelkTest::objectOf(const sim::Disk& disk) const {
    return required<VelkHardDrive>(adapter().getObject(addrOf(disk)));
}

VelkBasicLogicalDrive& VelkTest::objectOf(const sim::Array& array) const {
    return required<VelkBasicLogicalDrive>(adapter().getObject(addrOf(array)));
}
