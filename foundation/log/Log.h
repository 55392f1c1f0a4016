#pragma once

// How the library writes to its logs in /var/log. Each function may be called from any thread,
// inside a traced scope or not, never fails, and does nothing if the type has no debug state.
// Library type 0, or one above 13, means the default type.

#include "foundation/Enums.h"
#include "foundation/log/DebugMasks.h"

/// Adds an entry to the error file, with the names of the open scopes, and repeats the message in
/// the trace. Only the last component of `file` is written.
[[gnu::format(printf, 4, 5)]] void MebraErrorPrintf(EnumMebraLibType type, const char* file,
                                                    int line, const char* format, ...) noexcept;

/// Replaces the configuration file's document by `text`, which is not a format.
void MebraConfigPrintf(EnumMebraLibType type, const char* text) noexcept;

/// Appends `text`, which is not a format, to the events file if there is one.
void MebraEventPrintf(EnumMebraLibType type, const char* text) noexcept;

/// Writes a trace line if the trace file is open, which it is only inside a scope, and `mask` is
/// enabled. Otherwise nothing is formatted.
[[gnu::format(printf, 3, 4)]] void MebraTracePrintf(EnumMebraLibType type, DebugMask mask,
                                                    const char* format, ...) noexcept;

/// Trace lines at MEBRA_DEBUG_TRACE and MEBRA_DEBUG_TRACE_LEVEL2.
[[gnu::format(printf, 2, 3)]] void MEBRADBG(EnumMebraLibType type, const char* format,
                                            ...) noexcept;
[[gnu::format(printf, 2, 3)]] void MEBRADBGL2(EnumMebraLibType type, const char* format,
                                              ...) noexcept;

/// The same for the Velk library type.
[[gnu::format(printf, 3, 4)]] void VelkErrorPrintf(const char* file, int line, const char* format,
                                                   ...) noexcept;
[[gnu::format(printf, 1, 2)]] void VelkTracePrintf(const char* format, ...) noexcept;
[[gnu::format(printf, 1, 2)]] void VelkTracePrintfL2(const char* format, ...) noexcept;
