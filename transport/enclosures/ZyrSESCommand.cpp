#include "transport/enclosures/ZyrSESCommand.h"

#include "foundation/Enums.h"

namespace {

constexpr std::uint8_t kPageCodeValid = 0x01, kPageFormat = 0x10;
constexpr std::size_t kLength = 3;
constexpr std::size_t kHeaderDump = 96;

}  // namespace

ZyrSESCommand::ZyrSESCommand(int adapterID, const _LDTree& path, int dataSize, bool /*readNow*/)
    : ZyrSESCommand("ZyrSESCommand", adapterID, path, dataSize) {}

ZyrSESCommand::ZyrSESCommand(const char* name, int adapterID, const _LDTree& path, int dataSize)
    : LinuxZyronaCommand(adapterID, path, dataSize, name), name_(name) {}

void ZyrSESCommand::receiveDiagnosticPage(int pageCode, std::uint16_t length) {
    const CommandBlock cdb = CommandBlock::six(Opcode::ReceiveDiagnostic)
                                 .flags(kPageCodeValid)
                                 .page(pageCode)
                                 .be16(kLength, length);
    build(toDevice(cdb, Direction::In, length));
    diagnose(Diagnostic::Requests, "\n");
    tracePage(Diagnostic::Requests, "receiveDiagnosticPage", pageCode, "input buffer",
              buffer().sub(0, kHeaderDump));
    if (succeeded(transmit({}))) traceReceived(pageCode, length);
}

void ZyrSESCommand::sendDiagnosticPage(int pageCode, const Buffer& page) {
    const ByteView bytes = page.view();
    const ByteView header = buffer().sub(0, kHeaderDump);
    const CommandBlock cdb =
        CommandBlock::six(Opcode::SendDiagnostic).flags(kPageFormat).be16(kLength, bytes.size());
    build(toDevice(cdb, Direction::Out, bytes.size(), bytes));
    diagnose(Diagnostic::Requests, "\n");
    tracePage(Diagnostic::Requests, "sendDiagnosticPage", pageCode, "input request", header);
    tracePage(Diagnostic::Requests, "sendDiagnosticPage", pageCode, "input data", bytes);
    if (failed(transmit({}))) return;
    tracePage(Diagnostic::Replies, "zyrona packet", pageCode, "output request", header);
}

bool ZyrSESCommand::getPage(Page code, Buffer& page, std::uint16_t length) {
    receiveDiagnosticPage(codeOf(code), length);
    if (page.Alloc(length, false)) {
        getZyronaData().copyTo(page.Ptr(), length);
    } else {
        ret = Ret(Ret::kResourceFailure);
    }
    return isCommandOK();
}

bool ZyrSESCommand::sendPage(Page code, const Buffer& page) {
    sendDiagnosticPage(codeOf(code), page);
    return isCommandOK();
}

void ZyrSESCommand::tracePage(Diagnostic bits, const char* operation, int pageCode,
                              const char* what, ByteView bytes) const {
    diagnose(bits, "%s (%s %d) %s\n", name_, operation, pageCode, what);
    diagnoseBytes(bits, "", bytes);
}

void ZyrSESCommand::traceReceived(int pageCode, std::uint16_t length) const {
    tracePage(Diagnostic::Replies, "zyrona packet", pageCode, "output buffer",
              buffer().sub(0, kHeaderDump));
    tracePage(Diagnostic::Replies, "receiveDiagnosticPage", pageCode, "output buffer",
              reply().sub(0, length));
}
