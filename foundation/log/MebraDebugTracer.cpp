#include "foundation/log/MebraDebugTracer.h"

#include "foundation/log/DebugStates.h"
#include "foundation/log/MebraDebugInfo.h"

MebraDebugTracer::MebraDebugTracer(EnumMebraLibType type, DebugMask mask, const char* name) noexcept
    : name_(name), mask_(mask), state_(findDebugState(type)) {
    if (state_) state_->TraceStackPush(mask_, name_);
}

MebraDebugTracer::~MebraDebugTracer() {
    if (state_) state_->TraceStackPop(mask_, name_);
}
