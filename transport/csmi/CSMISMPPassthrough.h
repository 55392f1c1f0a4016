#pragma once

#include <cstdint>

#include "transport/csmi/LinuxCSMICommand.h"

/// The SMP pass-through request. The constructor sends it with an empty request frame.
class CSMISMPPassthrough : public LinuxCSMICommand {
public:
    explicit CSMISMPPassthrough(int adapterID)
        : LinuxCSMICommand(adapterID, kControlCode, kSize, "CSMISMPPassthrough") {
        send();
    }

    Ret send() {
        setupBuffer();
        return transmit({.alwaysResult = true});
    }

    MutableByteView getRequest() const { return buffer().sub(kRequest, kFrameSize); }
    /// Empty after a failure.
    ByteView getResponse() const { return reply().sub(kResponse, kFrameSize); }

private:
    static constexpr std::uint32_t kControlCode = 0xCC770017;
    static constexpr int kSize = 2088;
    static constexpr std::size_t kRequest = 36, kResponse = 1064, kFrameSize = 1020;
};
