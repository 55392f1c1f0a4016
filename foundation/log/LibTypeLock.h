#pragma once

#include "foundation/Enums.h"
#include "foundation/os/osThreadLocker.h"

/// Holds a library type's recursive lock alone, which keeps other threads' traced scopes out.
/// Unlike a MebraDebugTracer it writes no line and does not wait for other processes.
class LibTypeLock {
public:
    explicit LibTypeLock(EnumMebraLibType type);

private:
    osThreadLockerGrabber grabber_;
};
