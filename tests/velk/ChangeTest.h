#pragma once

#include "foundation/LogicalDriveSpec.h"
#include "simulator/Sandbox.h"
#include "tests/support/Hex.h"
#include "tests/velk/VelkTest.h"

/// For tests of configuration changes: the clock stands at 0x12345678 and no sleep takes time.
class ChangeTest : public VelkTest {
protected:
    using Disks = std::vector<sim::Disk*>;
    using Ops = std::vector<sim::Op>;

    ChangeTest() {
        sim::sandbox::freezeClock(std::chrono::seconds(0x12345678));
        sim::sandbox::skipSleeps();
    }

    /// Named "Data", with stripes of 64 KiB, the write cache on, and no initialisation.
    static LogicalDriveSpec specOf(EnumRaidLevel level, const Disks& members,
                                   std::uint64_t blocks = 1000, std::uint64_t start = 0) {
        LogicalDriveSpec spec(level, EnumStripeSize::KiB64, "Data");
        for (const sim::Disk* disk : members) {
            spec.addChunk(disk->channel, disk->id, start, blocks, 0, EnumChunkType::Data);
        }
        return spec;
    }

    Ret create(const LogicalDriveSpec& spec) {
        return lib.createLogicalDrive(controllerAddr, spec);
    }

    Ops sent() const { return sim::opsOf(controller.log); }
    Ops written() const { return sim::opsOf(controller.writes()); }

    /// Deletes every logical drive and spare of channel 0, through the library.
    void wipe() {
        rebuild();
        for (const Element& spare : document.all("HardDrive", "state=4")) {
            const Addr addr = Addr::ofDevice(0, 0, std::stoi(spare["deviceID"]));
            ASSERT_THAT(lib.deleteSpare(addr), IsSuccess());
        }
        rebuild();
        for (const std::string& id : document.valuesOf("LogicalDrive", "logicalDriveID")) {
            ASSERT_THAT(lib.deleteLogicalDrive(Addr::ofLogicalDrive(0, std::stoi(id))),
                        IsSuccess());
        }
        ASSERT_THAT(rebuild().all("LogicalDrive"), testing::IsEmpty());
    }

    /// Forgets faults and requests, for the next case of a table.
    void startAfresh() {
        controller.clearFaults();
        rebuild();
    }

    const sim::Bytes kZeros = sim::Bytes(512);
};
