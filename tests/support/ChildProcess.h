#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>

/// A forked process that shares the test's sandbox. If it is still running at the end, it is
/// killed.
class ChildProcess {
public:
    /// The child runs `work` and exits: with 1 if an expectation failed in it, otherwise with 0.
    explicit ChildProcess(const std::function<void()>& work);
    ~ChildProcess() { kill(); }

    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    /// Waits for the child to end.
    [[nodiscard]] bool succeeds();
    /// The same, but a child that has not ended by then is killed, and fails: a deadlock ends the
    /// test instead of hanging it.
    [[nodiscard]] bool succeedsBy(std::chrono::steady_clock::time_point deadline);

    /// Ends it at once, with no chance to tidy up.
    void kill();

private:
    pid_t id_;
};

/// Waits for what another thread or process brings about. False if that takes unreasonably long.
[[nodiscard]] bool eventually(const std::function<bool()>& condition);
