#pragma once

#include <cstdint>

/// A lock that reports no failure. Owners delete it through its own type.
class Locker {
public:
    Locker(const Locker&) = delete;
    Locker& operator=(const Locker&) = delete;

    virtual void getLock() = 0;
    virtual void releaseLock() = 0;

protected:
    Locker() = default;
    ~Locker() = default;
};

/// A counting lock, for which one need not wait for ever.
class SemLocker : public Locker {
public:
    /// Tries up to `attempts` times, a millisecond apart; with none or fewer, not at all.
    virtual bool getLockWithTimeout(std::int32_t attempts) = 0;

protected:
    ~SemLocker() = default;
};
