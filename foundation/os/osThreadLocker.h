#pragma once

#include <pthread.h>

/// A recursive lock between threads: free again after as many unlocks as locks.
class osThreadLocker {
public:
    osThreadLocker() = default;
    ~osThreadLocker() { pthread_mutex_destroy(&mutex_); }

    osThreadLocker(const osThreadLocker&) = delete;
    osThreadLocker& operator=(const osThreadLocker&) = delete;

    void Lock() { pthread_mutex_lock(&mutex_); }
    void UnLock() { pthread_mutex_unlock(&mutex_); }

    /// Takes the lock if that needs no waiting.
    [[nodiscard]] bool TryLock() { return pthread_mutex_trylock(&mutex_) == 0; }

private:
    pthread_mutex_t mutex_ = PTHREAD_RECURSIVE_MUTEX_INITIALIZER_NP;
};

/// Holds an osThreadLocker for its lifetime. Given null, it holds nothing.
class osThreadLockerGrabber {
public:
    explicit osThreadLockerGrabber(osThreadLocker* locker) : locker_(locker) {
        if (locker_) locker_->Lock();
    }
    explicit osThreadLockerGrabber(osThreadLocker& locker) : osThreadLockerGrabber(&locker) {}
    ~osThreadLockerGrabber() {
        if (locker_) locker_->UnLock();
    }

    osThreadLockerGrabber(const osThreadLockerGrabber&) = delete;
    osThreadLockerGrabber& operator=(const osThreadLockerGrabber&) = delete;

private:
    osThreadLocker* locker_;
};
