#pragma once

#include <cstdint>

#include "transport/csmi/LinuxCSMICommand.h"

/// Reads the versions of the driver and the BIOS. Sent by the constructor; after a failure they are
/// 0.
class CSMISASCntlrConfig : public LinuxCSMICommand {
public:
    explicit CSMISASCntlrConfig(int adapterID)
        : LinuxCSMICommand(adapterID, kControlCode, kSize, "CSMISASCntlrConfig") {
        send();
    }

    Ret send() {
        setupBuffer();
        return transmit({});
    }

    std::uint16_t getDriverMajorRevision() const { return reply().le16(154); }
    std::uint16_t getDriverMinorRevision() const { return reply().le16(156); }
    std::uint16_t getDriverBuildVersion() const { return reply().le16(158); }
    /// The driver's release revision.
    std::uint16_t getVornVersion() const { return reply().le16(160); }
    std::uint16_t getBIOSMajorVersion() const { return reply().le16(162); }
    std::uint16_t getBIOSMinorVersion() const { return reply().le16(164); }
    std::uint16_t getBIOSBuildRevision() const { return reply().le16(166); }
    std::uint16_t getBIOSReleaseRevision() const { return reply().le16(168); }

private:
    static constexpr std::uint32_t kControlCode = 0xCC770002;
    static constexpr int kSize = 200;
};
