#include "tests/support/ChildProcess.h"

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <thread>
#include <utility>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

// A child leaves by _exit(), which skips the exit status by which the thread sanitizer reports a
// race. So a report ends the process at once. The other sanitizers do that by default.
extern "C" const char* __tsan_default_options() { return "halt_on_error=1"; }

ChildProcess::ChildProcess(const std::function<void()>& work) {
    std::fflush(nullptr);
    id_ = fork();
    if (id_ != 0) return;
    work();
    std::fflush(nullptr);
    _exit(testing::Test::HasFailure());
}

bool ChildProcess::succeeds() {
    int status = 0;
    return id_ > 0 && waitpid(std::exchange(id_, -1), &status, 0) > 0 && status == 0;
}

bool ChildProcess::succeedsBy(std::chrono::steady_clock::time_point deadline) {
    if (id_ <= 0) return false;
    int status = 0;
    pid_t ended = 0;
    while ((ended = waitpid(id_, &status, WNOHANG)) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill();
            return false;
        }
        std::this_thread::sleep_for(1ms);
    }
    id_ = -1;
    return ended > 0 && status == 0;
}

void ChildProcess::kill() {
    if (id_ <= 0) return;
    ::kill(id_, SIGKILL);
    waitpid(std::exchange(id_, -1), nullptr, 0);
}

bool eventually(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}
