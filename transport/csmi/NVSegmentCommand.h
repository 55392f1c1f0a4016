#pragma once

#include <cstddef>
#include <cstdint>

#include "transport/csmi/LinuxCSMICommand.h"

/// The base of the requests on a controller's non-volatile segments. They have a status of their
/// own, which fails isCommandOK() while the Ret still shows success.
class NVSegmentCommand : public LinuxCSMICommand {
public:
    bool isCommandOK() const override { return succeeded(ret) && getStatus() == 0; }
    std::uint32_t getStatus() const { return reply().le32(kStatus); }

protected:
    using LinuxCSMICommand::LinuxCSMICommand;

    /// Begins a request from a zeroed buffer.
    void address(std::uint32_t segment, std::uint32_t offset = 0, std::uint32_t length = 0) {
        setupBuffer();
        buffer().setLe32(kSegment, segment);
        buffer().setLe32(kOffset, offset);
        buffer().setLe32(kLength, length);
    }

private:
    static constexpr std::size_t kStatus = 20, kSegment = 24, kOffset = 28, kLength = 32;
};
