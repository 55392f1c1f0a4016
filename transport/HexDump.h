#pragma once

#include <cstdio>

#include "foundation/ByteView.h"
#include "foundation/Diagnostics.h"

/// The forms of a dump's lines, shown for the bytes 61 62 63 ...
enum class Rows {
    Words,          ///< " 0: 64636261"
    WordsAndText,   ///< " 0: 64636261 : dcba"
    Bytes,          ///< " 0:  61 62 63 64 65 66 67 68"
    BytesReversed,  ///< " 0:  68 67 66 65 64 63 62 61"
};

/// Writes `bytes` to `stream`. A last word is filled up with zeros; a last row of bytes is short.
void hexDump(std::FILE* stream, ByteView bytes, Rows rows = Rows::Words);

/// Writes `title` as it stands and then `bytes` to standard error, if one of `bits` is on.
void diagnoseBytes(Diagnostic bits, const char* title, ByteView bytes, Rows rows = Rows::Words);
