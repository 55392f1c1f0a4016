/*
 * Counts free places in a POSIX semaphore: taking the lock uses one up, releasing it adds one.
 */
#include "foundation/os/UnixSemLocker.h"

#include <algorithm>

#include "foundation/os/Interruptions.h"
#include "foundation/os/MilliSleep.h"

UnixSemLocker::UnixSemLocker(std::int32_t count) {
    // sem_init() takes an unsigned count, in which -1 would become a huge number.
    sem_init(&semaphore_, /*pshared=*/0, std::max(count, 0));
}

UnixSemLocker::~UnixSemLocker() { sem_destroy(&semaphore_); }

void UnixSemLocker::getLock() {
    retryOnSignal([this] { return sem_wait(&semaphore_); });
}

void UnixSemLocker::releaseLock() { sem_post(&semaphore_); }

bool UnixSemLocker::getLockWithTimeout(std::int32_t attempts) {
    // Sleeps after each failed try, so 50 attempts last about 50 ms or longer; 0 or fewer fail at
    // once.
    for (; attempts > 0; --attempts) {
        if (sem_trywait(&semaphore_) == 0) return true;
        MilliSleep(1);
    }
    return false;
}
