#pragma once

#include "foundation/Enums.h"
#include "foundation/os/Locker.h"

/// The lock between processes. Every UnixLocker on the machine is the same System V semaphore,
/// whatever its type and name, and it is not recursive: a holder must never take a second one.
/// The kernel frees it when its holder dies.
///
/// A locker that cannot make its lock file or get the semaphore excludes nobody and never waits.
class UnixLocker final : public Locker {
public:
    /// `name`, which may be null, ends the name of the lock file.
    UnixLocker(EnumAdapterType type, const char* name);

    void getLock() override;
    void releaseLock() override;

private:
    /// Not 0: that is the first ID which a machine hands out.
    static constexpr int kNoSemaphore = -1;

    void change(short amount);

    int semaphore_ = kNoSemaphore;
};
