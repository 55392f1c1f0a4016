#include "velk/flash/FlashLog.h"

#include <cstdarg>

#include "foundation/Diagnostics.h"
#include "transport/HexDump.h"

FlashLog::FlashLog()
    : file_(isOn(Diagnostic::Transport) ? std::fopen("mebravelk.log", "a+e") : nullptr) {
    // The last lines matter most when the host does not survive the upgrade.
    if (file_) std::setvbuf(file_, nullptr, _IOLBF, BUFSIZ);
}

FlashLog::~FlashLog() {
    if (file_) std::fclose(file_);
}

void FlashLog::line(const char* format, ...) const {
    if (!isWanted()) return;
    std::va_list arguments;
    va_start(arguments, format);
    std::vfprintf(file_, format, arguments);
    va_end(arguments);
    std::fputc('\n', file_);
}

void FlashLog::step(const char* text) const {
    line("VelkAdapter::upgradeControllerFirmware, %s", text);
}

void FlashLog::dump(ByteView bytes) const {
    if (isWanted()) hexDump(file_, bytes);
}

bool FlashLog::isWanted() const { return file_ && isOn(Diagnostic::Transport); }
