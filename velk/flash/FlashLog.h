#pragma once

#include <cstdio>

#include "foundation/ByteView.h"

/// The diary of one firmware upgrade, appended to "mebravelk.log" in the current directory. It
/// writes nothing unless Diagnostic::Transport is on and the file opens.
class FlashLog {
public:
    FlashLog();
    ~FlashLog();
    FlashLog(const FlashLog&) = delete;
    FlashLog& operator=(const FlashLog&) = delete;

    /// printf() and a newline.
    [[gnu::format(printf, 2, 3)]] void line(const char* format, ...) const;
    /// A line that names the operation before `text`.
    void step(const char* text) const;
    void dump(ByteView bytes) const;

private:
    bool isWanted() const;

    std::FILE* file_;
};
