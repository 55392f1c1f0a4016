#pragma once

#include <cstdint>

#include "transport/csmi/LinuxCSMICommand.h"

struct CONFIG_DATA {
    std::uint16_t usPCIVendorID;
    std::uint16_t usPCIDeviceID;
    std::uint16_t usPCISubsystemVendorID;
    std::uint16_t usPCISubsystemID;
    std::uint32_t uControllerFlags;
    std::uint16_t usFlashManufacturerID;
    std::uint16_t usFlashDeviceID;
};

static_assert(sizeof(CONFIG_DATA) == 16);

/// Reads the identity of a controller and of its flash part, by which a firmware image is matched
/// to it. Sent by the constructor.
class CSMIGetQrvxControllerConfig : public LinuxCSMICommand {
public:
    explicit CSMIGetQrvxControllerConfig(int adapterID)
        : LinuxCSMICommand(adapterID, kControlCode, kSize, "CSMIGetQrvxControllerConfig") {
        send();
    }

    Ret send() {
        setupBuffer();
        return transmit({.replyDump = kSize});
    }

    /// Zeros after a failure.
    CONFIG_DATA getConfigData() const {
        const ByteView data = reply().sub(kHeaderSize);
        return {.usPCIVendorID = data.le16(0),
                .usPCIDeviceID = data.le16(2),
                .usPCISubsystemVendorID = data.le16(4),
                .usPCISubsystemID = data.le16(6),
                .uControllerFlags = data.le32(8),
                .usFlashManufacturerID = data.le16(12),
                .usFlashDeviceID = data.le16(14)};
    }

private:
    static constexpr std::uint32_t kControlCode = 0xCC778001;
    static constexpr int kSize = 40;
};
