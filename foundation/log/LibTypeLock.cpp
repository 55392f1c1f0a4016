#include "foundation/log/LibTypeLock.h"

#include "foundation/log/DebugStates.h"
#include "foundation/log/MebraDebugInfo.h"

namespace {

osThreadLocker* lockerOf(EnumMebraLibType type) {
    const MebraDebugInfo* state = findDebugState(type);
    return state ? state->getThreadLocker() : nullptr;
}

}  // namespace

LibTypeLock::LibTypeLock(EnumMebraLibType type) : grabber_(lockerOf(type)) {}
