#include "transport/csmi/LinuxCSMICommand.h"

#include <cstdio>

#include "transport/HexDump.h"

namespace {

// IOCTL_HEADER. The controller number stays 0: each controller has its own node.
constexpr std::size_t kLength = 4, kReturnCode = 8, kTimeout = 12, kDirection = 16;
constexpr std::uint32_t kTimeoutSeconds = 60;
constexpr std::uint16_t kDataRead = 0, kDataWrite = 1;

// The driver expects kDataRead with all other codes, its own segment write among them.
constexpr std::uint32_t kFirmwareDownload = 0xCC770004, kSetPhyInfo = 0xCC770015,
                        kTaskManagement = 0xCC770023;

}  // namespace

LinuxCSMICommand::LinuxCSMICommand(int adapterID, std::uint32_t controlCode, int bufferLength,
                                   const char* name)
    : LinuxCommand(adapterID, controlCode, bufferLength),
      classTrace_(name),
      toController_(controlCode == kFirmwareDownload || controlCode == kSetPhyInfo ||
                    controlCode == kTaskManagement) {}

void LinuxCSMICommand::setupBuffer() {
    const MutableByteView bytes = buffer();
    bytes.fill(0);
    bytes.setLe32(kLength, getIOCTLBufferLength());
    bytes.setLe32(kTimeout, kTimeoutSeconds);
    bytes.setLe16(kDirection, toController_ ? kDataWrite : kDataRead);
}

Ret LinuxCSMICommand::sendCommand() {
    diagnoseBytes(Diagnostic::Requests, "\n\nInput buffer (CSMI)\n", buffer().sub(0, kHeaderSize));
    LinuxCommand::sendCommand();
    setCSMIReplyCodes();
    return ret;
}

void LinuxCSMICommand::setCSMIReplyCodes() {
    const std::uint32_t returnCode = buffer().le32(kReturnCode);
    if (returnCode != 0 && ret.getReturn() != Ret::kIoctlFailure) {
        ret.setReturn(Ret::kApiFailure);
        ret.setAPIReturn(static_cast<std::int32_t>(returnCode));
    }
    if (isOn(Diagnostic::Transport)) ret.debug(stderr);
}

Ret LinuxCSMICommand::transmit(const Trace& trace) {
    ret = sendCommand();
    if (trace.alwaysResult || isOn(Diagnostic::Transport)) {
        std::fprintf(stderr, "Result of %s page retrieval = %d\n", classTrace_.name(),
                     ret.getIOCTLReturn());
    }
    if (trace.replyDump > 0 && isOn(Diagnostic::Replies)) {
        std::fprintf(stderr, "\n\nOutput buffer (%s)\n", classTrace_.name());
        hexDump(stderr, buffer().sub(0, trace.replyDump));
    }
    return ret;
}
