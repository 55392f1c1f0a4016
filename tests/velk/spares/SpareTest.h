#pragma once

#include "tests/velk/ChangeTest.h"

using sim::Op;
using testing::AllOf;
using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Not;

// Places in a record, and in an entry.
constexpr std::size_t kSpareFlag = 0x12, kArrayID = 0x24, kTimestamp = 0x28, kMemberIndex = 0x3C,
                      kMemberCount = 0x3E, kSpareCount = 0x4A, kEntry0 = 0x5C, kEntry1 = 0x70,
                      kEntry2 = 0x84, kEntry7 = 0xE8, kChannel = 16, kDevice = 18;

/// Bytes in hexadecimal, and where they go.
struct Patch {
    std::size_t offset;
    const char* bytes;
};
using Patches = std::vector<Patch>;

inline sim::Bytes patched(sim::Bytes record, const Patches& patches) {
    for (const Patch& patch : patches) sim::putBytes(record, patch.offset, hex(patch.bytes));
    return record;
}

inline testing::Matcher<const Ret&> AtStep(std::uint32_t step) {
    return testing::Property("step", &Ret::getUnsignedReturn, step);
}

/// The answer to a request that Controller::fail() has refused, with the step that sent it.
inline testing::Matcher<const Ret&> FailedAt(std::uint32_t step) {
    return AllOf(HasCode(-5), testing::Property(&Ret::getAPIReturn, 4), AtStep(step));
}

/// A mirror of disks 0 and 1, and three free disks. The controller is a SATA one, where the two
/// paths of a disk differ: disk n has the physical path { 0 0 0 0 n }, and as a free disk or a
/// spare the logical path { 0 0 n+1 }. The mirror is { 0 0 192 }.
class SpareTest : public ChangeTest {
protected:
    SpareTest() { controller.interface = sim::Interface::Sata; }

    /// Every request since the last rebuild(), with its path.
    std::vector<std::string> requests() const {
        std::vector<std::string> lines;
        for (const sim::Request& request : controller.log) {
            lines.push_back(testing::PrintToString(request));
        }
        return lines;
    }

    Ret dedicate(const sim::Disk& disk, const sim::Array& array) {
        return lib.createDedicatedSpare(addrOf(disk), {addrOf(array)});
    }

    /// Has every such record arrive with these bytes changed, until the faults are cleared.
    void falsify(Op read, const Patches& patches) {
        controller.alter({read}, [=](const sim::Request&, sim::Reply& reply) {
            reply.data = patched(reply.data, patches);
        });
    }

    sim::Array& addMirror() {
        return controller.addArray(sim::Level::Raid1, controller.addDisks(2, {.blocks = 0x200000}));
    }

    const Disks disks = controller.addDisks(5, {.blocks = 0x200000});
    sim::Disk& spare = *disks[2];
    sim::Array& mirror = controller.addArray(sim::Level::Raid1, {disks[0], disks[1]},
                                             {.id = 0x11223344, .blocks = 0x1F0000});
};
