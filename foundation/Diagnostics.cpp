#include "foundation/Diagnostics.h"

#include <cstdarg>
#include <cstdio>

std::uint32_t universalDebugFlag = 0;

void diagnose(Diagnostic bits, const char* format, ...) {
    if (!isOn(bits)) return;
    va_list arguments;
    va_start(arguments, format);
    std::vfprintf(stderr, format, arguments);
    va_end(arguments);
}
