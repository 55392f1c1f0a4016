/*
 * Lowers a System V semaphore to take the lock and raises it to give it back. The constructor
 * needs the lock file before it opens the semaphore; if either step fails, semaphore_ is left at
 * kNoSemaphore, and change() then returns at once.
 */
#include "foundation/os/UnixLocker.h"

#include <sys/sem.h>

#include <cstdio>

#include "foundation/os/Interruptions.h"
#include "foundation/os/osFileWriter.h"

namespace {

constexpr key_t kSemaphoreKey = 73808;
constexpr int kPermissions = 0777;
constexpr int kFree = 1;
constexpr std::size_t kLockFileNameSize = 64;

// semctl() leaves it to its callers to declare this.
union SemaphoreArgument {
    int value;
    void* buffer;
};

bool makeLockFile(EnumAdapterType type, const char* name) {
    char path[kLockFileNameSize];
    std::snprintf(path, sizeof path, "/MebraLock%d%s", codeOf(type), name ? name : "");
    if (!osFileWriter(path, "w+e").IsOpen()) std::perror("File open failed:");
    // ftok() only proves here that the file exists: its key is dropped, and semget() uses
    // kSemaphoreKey itself.
    if (ftok(path, kSemaphoreKey) != -1) return true;
    std::perror("key for lock unavailable:");
    return false;
}

// Only the creator sets the value: anyone else would free a lock that may be held.
int openSemaphore() {
    const int created = semget(kSemaphoreKey, 1, IPC_CREAT | IPC_EXCL | kPermissions);
    if (created == -1) return semget(kSemaphoreKey, 1, IPC_CREAT | kPermissions);
    if (semctl(created, 0, SETVAL, SemaphoreArgument{kFree}) == -1) {
        std::perror("set value for semaphore failed:");
    }
    return created;
}

}  // namespace

UnixLocker::UnixLocker(EnumAdapterType type, const char* name) {
    if (makeLockFile(type, name)) semaphore_ = openSemaphore();
}

void UnixLocker::getLock() { change(-1); }

void UnixLocker::releaseLock() { change(+1); }

void UnixLocker::change(short amount) {
    if (semaphore_ == kNoSemaphore) return;
    // An amount of -1 waits while the value is 0. SEM_UNDO has the kernel reverse the change when
    // the process ends.
    sembuf operation = {.sem_num = 0, .sem_op = amount, .sem_flg = SEM_UNDO};
    retryOnSignal([&] { return semop(semaphore_, &operation, 1); });
}
