#pragma once

#include <string>

#include "simulator/Request.h"

namespace sim {

/// SCSI peripheral device types.
constexpr std::uint8_t kDisk = 0, kTape = 1, kProcessor = 3, kCdRom = 5, kChanger = 8,
                       kEnclosureServices = 13;

/// The SAS code for 3 or 1.5 Gbit/s; and the byte that gives it as programmed and hardware limit.
constexpr std::uint8_t linkRate(bool fast) { return fast ? 9 : 8; }
constexpr std::uint8_t linkRateLimits(bool fast) { return linkRate(fast) << 4 | linkRate(fast); }

/// What describes a device. Empty texts and numbers of -1 or 0 are filled in when it is added.
struct DeviceSpec {
    int channel = 0;  ///< always 0 on parallel SCSI and SATA
    int id = -1;      ///< the lowest that is free on the channel
    int lun = 0;
    std::uint64_t blocks = 143'374'000;  ///< of a disk
    bool sata = false;                   ///< behind a SAS controller
    std::string vendor = "NORVANE";
    std::string product{};
    std::string revision = "0100";
    std::string serial{};  ///< "SN" and the unit in four digits
    std::string fru = "FRU-4471";
    std::uint64_t sasAddress = 0;  ///< 0x5000000000000000, the host number << 16, the unit << 8
    bool fast = true;              ///< 3 Gbit/s or Ultra320, not 1.5 Gbit/s or Ultra160
    int port = -1;                 ///< the ID
    int multiplierPort = -1;       ///< stays -1 for none
    int reportedId = -1;           ///< in its unit page, where that differs from the true ID
    /// An older device, which takes an INQUIRY's allocation length from byte 4 alone (byte 3 was
    /// reserved before the length grew to two bytes).
    bool oneByteInquiryLength = false;
};

/// Anything on a channel. By itself it serves as a tape, a CD-ROM or any other plain device.
class Device : public DeviceSpec {
public:
    Device(const DeviceSpec& spec, std::uint8_t type) : DeviceSpec(spec), type(type) {}
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;
    virtual ~Device() = default;

    const std::uint8_t type;
    std::uint8_t unit = 0;
    std::uint64_t attachedAddress = 0;  ///< the controller's
    bool present = true;                ///< see Controller::pull()
    bool ready = true;
    Bytes vpdPages{0x00, 0x80, 0x83};

    /// Its path as a unit.
    Path path() const { return kControllerPath / unit; }
    /// Its path by ID, on parallel SCSI and SATA.
    Path physicalPath() const { return kChannelPath / static_cast<std::uint8_t>(id); }

    /// Carries out a SCSI command.
    virtual Reply execute(const Request& request);

protected:
    static Reply cutTo(std::size_t allocationLength, Reply reply);
    virtual Bytes inquiryData() const;

private:
    Reply vpdPage(std::uint8_t code) const;
};

}  // namespace sim
