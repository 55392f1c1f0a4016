#pragma once

#include "foundation/Enums.h"
#include "foundation/log/DebugMasks.h"

class MebraDebugInfo;

/// The traced scope at the top of an operation, and what makes operations run one at a time: every
/// scope holds its library type's recursive lock, and the outermost one the lock between processes
/// as well. It does nothing if the type has no debug state.
class MebraDebugTracer {
public:
    /// `name` is not copied, and must outlive the scope.
    MebraDebugTracer(EnumMebraLibType type, DebugMask mask, const char* name) noexcept;
    ~MebraDebugTracer();

    MebraDebugTracer(const MebraDebugTracer&) = delete;
    MebraDebugTracer& operator=(const MebraDebugTracer&) = delete;

private:
    const char* name_;
    DebugMask mask_;
    MebraDebugInfo* state_;
};
