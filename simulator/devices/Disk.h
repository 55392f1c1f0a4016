#pragma once

#include <map>
#include <set>

#include "simulator/devices/Device.h"

namespace sim {

constexpr std::size_t kSectorSize = 512;

/// What the firmware uses a disk for.
enum class Role { Free, Member, Spare, Single };

class Disk : public Device {
public:
    explicit Disk(const DeviceSpec& spec) : Device(spec, kDisk) {}

    Role role = Role::Free;
    std::uint32_t arrayId = 0;  ///< that it belongs to or stands by for; all ones for any
    bool failed = false;
    bool blocked = false;
    std::string osName;  ///< of a configured single drive

    /// The reserved sector.
    Bytes metadata = Bytes(kSectorSize);
    /// The sectors that were written; all others read as zeros.
    std::map<std::uint64_t, Bytes> sectors;
    /// Sectors that answer with a medium error.
    std::set<std::uint64_t> badSectors;

    bool writeCache = false;
    bool writeCacheChangeable = true;
    bool predictsFailure = false;
    std::uint16_t nexusLossTime = 2000;
    bool nexusLossTimeChangeable = true;
    int phys = 1;  ///< their addresses count up from the disk's

    Bytes sector(std::uint64_t lba) const;
    /// Stores `data` from sector `lba` on, filling the last sector with zeros.
    void write(std::uint64_t lba, const Bytes& data);
    /// Gives it a master boot record with one partition of that type.
    void partition(std::uint8_t partitionType = 0x83);

    Reply execute(const Request& request) override;

private:
    Reply transfer(const Request& request);
    Reply modeSense(const Bytes& cdb) const;
    Reply modeSelect(const Bytes& parameters);
    Bytes phyPage() const;
};

}  // namespace sim
