// A saved configuration, restored onto free drives. An input is the buffer and a last byte that
// picks the kind of controller.

#include "tests/fuzz/Rig.h"
#include "tests/fuzz/Target.h"

using namespace sim;

namespace {

// Enough for the largest seed: four members of a RAID 10, a spare and a single drive.
constexpr std::size_t kDisks = 6;
constexpr Field kTotalSize = le32(16);

// The buffer holds 16384 bytes, but the seed is cut to the length that the saved data itself gives
// at byte 16.
Bytes snapshotOf(Rig& rig) {
    Buffer buffer(0x4000);
    rig.build();
    require(succeeded(rig.lib.getControllerConfiguration(rig.controllerAddr, buffer)),
            "the seed's configuration can be saved");
    const Bytes bytes(buffer.view().begin(), buffer.view().end());
    return slice(bytes, 0, get(bytes, kTotalSize));
}

}  // namespace

// Four kinds of controller times three levels make twelve seeds. The kind is appended last, where
// consume() takes it off again.
std::vector<Bytes> seeds() {
    std::vector<Bytes> inputs;
    for (std::uint8_t kind = 0; kind < std::size(kInterfaces); ++kind) {
        for (const Level level : {Level::Raid0, Level::Raid1, Level::Raid10}) {
            Rig rig(kInterfaces[kind]);
            Controller& controller = rig.controller;
            controller.addArray(level, controller.addDisks(level == Level::Raid10 ? 4 : 2));
            controller.makeSpare(controller.addDisk());
            controller.makeSingle(controller.addDisk());
            inputs.emplace_back(snapshotOf(rig)).push_back(kind);
        }
    }
    return inputs;
}

void consume(Bytes snapshot) {
    if (snapshot.empty()) return;
    // The remainder makes any last byte a valid choice: 6 % 4 picks entry 2, Sata.
    Rig rig(kInterfaces[snapshot.back() % std::size(kInterfaces)]);
    snapshot.pop_back();

    Controller& controller = rig.controller;
    controller.addDisks(kDisks);
    rig.lib.getSystemConfig();

    const Ret ret = rig.lib.setControllerConfiguration(
        rig.controllerAddr, EnumConfigurationSource::Snapshot, Buffer(ByteView(snapshot)));
    // Only this code promises that nothing was written. After other errors, whatever was written
    // still goes on to the rescan below.
    if (ret.getReturn() == Ret::kBadParameter) {
        require(controller.writes().empty(), "nothing of a refused snapshot is written");
    }
    if (controller.writes().empty()) return;

    // The firmware now takes the restored records for what they say.
    rig.lib.syncRescan(rig.controllerAddr);
    rig.build();
}
