#pragma once

#include "transport/zyrona/LinuxZyronaCommand.h"

/// Reads `allocationLength` bytes of standard inquiry data from the unit at the path. The
/// constructor sends.
class ZyrInquiry : public LinuxZyronaCommand {
public:
    /// Allocation lengths: the data that every unit has, and what devices other than disks are
    /// asked for.
    static constexpr int kStandardLength = 36, kNonDiskLength = 54;
    static constexpr std::size_t kVendorIdSize = 8, kProductIdSize = 16, kFirmwareSize = 4;

    ZyrInquiry(int adapterID, const _LDTree& path, int allocationLength, int lun);

    void getPage();

    /// Views into the reply: blank-padded, not terminated, and empty if the read failed or did not
    /// reach the field.
    ByteView getVendorId() const { return reply().sub(kVendorId, kVendorIdSize); }
    ByteView getProductId() const { return reply().sub(kProductId, kProductIdSize); }
    ByteView getFirmware() const { return reply().sub(kFirmware, kFirmwareSize); }

    /// The drive's maker decides how long these are, so the views run to the end of the reply.
    ByteView getSerialNumber() const { return reply().sub(kSerialNumber); }
    ByteView getFruPartNumber() const { return reply().sub(kFruPartNumber); }
    std::uint8_t getFruFieldLength() const { return reply().u8(kFruFieldLength); }

    bool hasEnclosureServices() const { return reply().flag(kServices, kEnclosureServices); }
    bool speaksSafte() const { return reply().text(kInterfaceName, kSafte.size()) == kSafte; }

    /// 0 to 5; later versions count as 0.
    int getANSIVersion() const;

private:
    static constexpr std::size_t kVersion = 2, kVendorId = 8, kProductId = 16, kFirmware = 32,
                                 kSerialNumber = 36, kFruFieldLength = 112, kFruPartNumber = 114;
    static constexpr std::size_t kServices = 6, kInterfaceName = 44;
    static constexpr std::uint8_t kEnclosureServices = 0x40;
    static constexpr std::string_view kSafte = "SAF-TE";

    void traceOutcome() const;

    int allocationLength_;
    int lun_;
};
