#include "transport/enclosures/ZyrSES2Command.h"

namespace {

constexpr std::size_t kReplyDump = 320;

}  // namespace

ZyrSES2Command::ZyrSES2Command(int adapterID, const _LDTree& path, int dataSize, bool /*readNow*/)
    : ZyrSESCommand("ZyrSES2Command", adapterID, path, dataSize) {}

void ZyrSES2Command::traceReceived(int pageCode, std::uint16_t /*length*/) const {
    tracePage(Diagnostic::Replies, "receiveDiagnosticPage", pageCode, "output buffer",
              reply().sub(0, kReplyDump));
}
