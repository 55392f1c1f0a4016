#pragma once

#include <cstdint>
#include <memory>

#include "transport/csmi/LinuxCSMICommand.h"

class SASPhy;

/// Reads a controller's phys and what is attached to them. Sent by the constructor; after a failure
/// there are none.
class CSMIGetPhyInfo : public LinuxCSMICommand {
public:
    explicit CSMIGetPhyInfo(int adapterID)
        : LinuxCSMICommand(adapterID, kControlCode, kSize, "CSMIGetPhyInfo") {
        send();
    }

    Ret send() {
        setupBuffer();
        return transmit({.replyDump = kReplyDump});
    }

    std::uint8_t getPhyCount() const { return reply().u8(kPhyCount); }

    /// A new phy, whose ID is `index`; null beyond the count or the 32 entries of the reply.
    std::unique_ptr<SASPhy> getPhy(std::uint8_t index) const;

private:
    static constexpr std::uint32_t kControlCode = 0xCC770014;
    static constexpr int kSize = 2072;
    static constexpr std::size_t kPhyCount = 20, kReplyDump = 256;
};
