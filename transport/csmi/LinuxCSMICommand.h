#pragma once

#include <cstddef>
#include <cstdint>

#include "transport/LifeTrace.h"
#include "transport/LinuxCommand.h"

/// The base of the driver's CSMI SAS requests, whose control code is the ioctl's request code.
/// Offsets in the request classes count from the start of the buffer, header included.
class LinuxCSMICommand : public LinuxCommand {
public:
    static constexpr std::size_t kHeaderSize = 20;

    /// `name` is that of the request class, for its diagnostic lines.
    LinuxCSMICommand(int adapterID, std::uint32_t controlCode, int bufferLength,
                     const char* name = nullptr);

    /// Sends the buffer as it stands. kApiFailure: the API return code is the driver's.
    Ret sendCommand() override;
    virtual bool isCommandOK() const { return succeeded(ret); }
    virtual int getInputLength() const { return getIOCTLBufferLength(); }
    virtual int getOutputLength() const { return getIOCTLBufferLength(); }

    /// Zeroes the buffer and fills the header.
    void setupBuffer();

    /// Adds the header's return code to the outcome of the ioctl.
    void setCSMIReplyCodes();

    ByteView getBuffer() const { return buffer(); }

protected:
    /// What a request writes to standard error after the send. Needs the class's name.
    struct Trace {
        std::size_t replyDump = 0;  ///< Bytes of the buffer; with 0, not even a title.
        bool alwaysResult = false;  ///< The result line ignores the diagnostic bits.
    };

    /// Sends what setupBuffer() and the request class have written.
    Ret transmit(const Trace& trace);

    /// The buffer if the driver took the last request; otherwise empty, so that every field is 0.
    ByteView reply() const { return succeeded(ret) ? buffer() : ByteView(); }

private:
    LifeTrace baseTrace_{"LinuxCSMICommand"};
    LifeTrace classTrace_;
    bool toController_;
};
