#pragma once

#include <semaphore.h>

#include "foundation/os/Locker.h"

/// A counting lock between the threads of one process.
class UnixSemLocker : public SemLocker {
public:
    explicit UnixSemLocker(std::int32_t count);

    void getLock() override;
    void releaseLock() override;
    bool getLockWithTimeout(std::int32_t attempts) override;

    virtual ~UnixSemLocker();

private:
    sem_t semaphore_ = {};
};
