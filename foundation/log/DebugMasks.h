#pragma once

// What a scope or a log line is about. A mask is enabled when all of its bits are: by default
// errors and configuration copies, and MEBRA_DEBUG_TRACE while the trace file is open.

#include <cstdint>

using DebugMask = std::uint64_t;

inline constexpr DebugMask MEBRA_DEBUG_ERROR = 0x1;
inline constexpr DebugMask MEBRA_DEBUG_TRACE = 0x20;
inline constexpr DebugMask MEBRA_DEBUG_TRACE_LEVEL2 = 0x60;
inline constexpr DebugMask MEBRA_DEBUG_TRACE_PARAMETERS_IN = 0x1020;
inline constexpr DebugMask MEBRA_DEBUG_TRACE_PARAMETERS_OUT = 0x2020;
inline constexpr DebugMask MEBRA_DEBUG_TRACE_CORE_CONSTRUCT = 0x4020;
inline constexpr DebugMask MEBRA_DEBUG_TRACE_IMPL_CONSTRUCT = 0x8020;
inline constexpr DebugMask MEBRA_DEBUG_ERROR_APPLICATION = 0x10001;
inline constexpr DebugMask MEBRA_DEBUG_TRACE_APPLICATION = 0x20020;
inline constexpr DebugMask MEBRA_DEBUG_TRACE_APPLICATION_L2 = 0x20060;
inline constexpr DebugMask MEBRA_DEBUG_CONFIG = 0x1000000;
inline constexpr DebugMask MEBRA_DEBUG_EVENTS = 0x2000000;
inline constexpr DebugMask MEBRA_DEBUG_TASKS = 0x4000000;
inline constexpr DebugMask MEBRA_DEBUG_SES = 0x8000000;
inline constexpr DebugMask MEBRA_DEBUG_TRACE_QMA_API = MEBRA_DEBUG_TRACE;
inline constexpr DebugMask MEBRA_DEBUG_TRACE_QMUS = MEBRA_DEBUG_TRACE_LEVEL2;

inline constexpr DebugMask MEBRADBG_DEFAULT_FLAGS = MEBRA_DEBUG_ERROR | MEBRA_DEBUG_CONFIG;
