#include "foundation/log/Log.h"

#include "foundation/log/DebugStates.h"
#include "foundation/log/MebraDebugInfo.h"

namespace {

void logError(EnumMebraLibType type, const char* file, int line, const char* format,
              va_list arguments) {
    if (MebraDebugInfo* state = findDebugState(type)) {
        state->ErrorVPrintf(file, line, format, arguments);
    }
}

void trace(EnumMebraLibType type, DebugMask mask, const char* format, va_list arguments) {
    if (MebraDebugInfo* state = findDebugState(type)) {
        state->TraceVPrintf(mask, format, arguments, false);
    }
}

}  // namespace

void MebraErrorPrintf(EnumMebraLibType type, const char* file, int line, const char* format,
                      ...) noexcept {
    va_list arguments;
    va_start(arguments, format);
    logError(type, file, line, format, arguments);
    va_end(arguments);
}

void MebraConfigPrintf(EnumMebraLibType type, const char* text) noexcept {
    if (MebraDebugInfo* state = findDebugState(type)) state->ConfigPrintf(text);
}

void MebraEventPrintf(EnumMebraLibType type, const char* text) noexcept {
    if (MebraDebugInfo* state = findDebugState(type)) state->EventPrintf(text);
}

void MebraTracePrintf(EnumMebraLibType type, DebugMask mask, const char* format, ...) noexcept {
    va_list arguments;
    va_start(arguments, format);
    trace(type, mask, format, arguments);
    va_end(arguments);
}

void MEBRADBG(EnumMebraLibType type, const char* format, ...) noexcept {
    va_list arguments;
    va_start(arguments, format);
    trace(type, MEBRA_DEBUG_TRACE, format, arguments);
    va_end(arguments);
}

void MEBRADBGL2(EnumMebraLibType type, const char* format, ...) noexcept {
    va_list arguments;
    va_start(arguments, format);
    trace(type, MEBRA_DEBUG_TRACE_LEVEL2, format, arguments);
    va_end(arguments);
}

void VelkErrorPrintf(const char* file, int line, const char* format, ...) noexcept {
    va_list arguments;
    va_start(arguments, format);
    logError(EnumMebraLibType::Velk, file, line, format, arguments);
    va_end(arguments);
}

void VelkTracePrintf(const char* format, ...) noexcept {
    va_list arguments;
    va_start(arguments, format);
    trace(EnumMebraLibType::Velk, MEBRA_DEBUG_TRACE, format, arguments);
    va_end(arguments);
}

void VelkTracePrintfL2(const char* format, ...) noexcept {
    va_list arguments;
    va_start(arguments, format);
    trace(EnumMebraLibType::Velk, MEBRA_DEBUG_TRACE_LEVEL2, format, arguments);
    va_end(arguments);
}
