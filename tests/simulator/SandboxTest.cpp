#include <fcntl.h>
#include <sys/select.h>
#include <sys/sem.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

#include <gmock/gmock.h>

#include "simulator/Sandbox.h"

// The entry points of programs built against an older C library.
extern "C" int __xstat64(int version, const char* name, struct stat64* status);
extern "C" int __fxstatat64(int version, int folder, const char* name, struct stat64* status,
                            int flags);
extern "C" int __xmknod(int version, const char* name, mode_t mode, dev_t* device);

namespace {

using namespace std::chrono_literals;
using namespace sim::sandbox;

TEST(Sandbox, FixedNamesLeadToThePrivateFolder) {
    for (const std::string name : {"/var/log/a", "/var/lock/a", "/MebraLock7", "/proc/modules"}) {
        SCOPED_TRACE(name);
        std::string temporary = name.starts_with("/proc") ? "/var/log/XXXXXX" : name + "XXXXXX";
        close(mkstemp(temporary.data()));
        std::ofstream(temporary) << "four";
        ASSERT_EQ(std::rename(temporary.c_str(), name.c_str()), 0);

        EXPECT_THAT(realPath(name), testing::HasSubstr("/velk-sandbox-"));
        EXPECT_EQ(std::filesystem::file_size(realPath(name)), 4u);
        EXPECT_NE(ftok(name.c_str(), 1), -1);
    }
    EXPECT_EQ(realPath("/var/logs"), "/var/logs");
    EXPECT_EQ(realPath("/dev/null"), "/dev/null");
}

/// Whether the machine itself has the name, asked past the sandbox. If so, it is removed, so that
/// the next call does not meet it: a pipe there would hold an open forever.
bool onTheMachine(const std::string& name) {
    if (syscall(SYS_faccessat, AT_FDCWD, name.c_str(), F_OK) != 0) return false;
    syscall(SYS_unlinkat, AT_FDCWD, name.c_str(), 0);
    syscall(SYS_unlinkat, AT_FDCWD, name.c_str(), AT_REMOVEDIR);
    return true;
}

// Every call that names a path: a call that the sandbox missed reaches the machine's /var/lock,
// and fails there on a file that only the sandbox has.
TEST(Sandbox, EveryCallThatNamesAPathLeadsIt) {
    const std::string name = "/var/lock/velk-sandbox-test-" + std::to_string(getpid());
    const std::string other = name + "-other";
    const char* const path = name.c_str();
    const timeval times[2] = {{1, 0}, {2, 0}};
    const timespec spans[2] = {{1, 0}, {2, 0}};
    const utimbuf stamps{1, 2};
    struct stat status;
    struct stat64 status64;
    const auto plain = [&] { std::ofstream(realPath(other)) << "x"; };
    const auto none = [] {};
    const struct {
        const char* call;
        std::function<void()> before;
        std::function<int()> act;
        bool leavesIt = true;
    } cases[] = {
        {"mkfifo", none, [&] { return mkfifo(path, 0600); }},
        {"mkfifoat", none, [&] { return mkfifoat(AT_FDCWD, path, 0600); }},
        {"mknodat", none, [&] { return mknodat(AT_FDCWD, path, S_IFIFO | 0600, 0); }},
        {"__xmknod", none,
         [&] {
             dev_t device = 0;
             return __xmknod(1, path, S_IFIFO | 0600, &device);
         }},
        {"creat", none, [&] { return close(creat(path, 0600)); }},
        {"open64", none, [&] { return close(open64(path, O_CREAT | O_WRONLY, 0600)); }},
        {"openat64", none,
         [&] { return close(openat64(AT_FDCWD, path, O_CREAT | O_WRONLY, 0600)); }},
        {"mkdirat", none, [&] { return mkdirat(AT_FDCWD, path, 0700); }},
        {"symlink", none, [&] { return symlink(other.c_str(), path); }},
        {"symlinkat", none, [&] { return symlinkat(other.c_str(), AT_FDCWD, path); }},
        {"link", plain, [&] { return link(other.c_str(), path); }},
        {"linkat", plain, [&] { return linkat(AT_FDCWD, other.c_str(), AT_FDCWD, path, 0); }},
        {"rename", plain, [&] { return rename(other.c_str(), path); }},
        {"renameat", plain, [&] { return renameat(AT_FDCWD, other.c_str(), AT_FDCWD, path); }},
        {"renameat2", plain,
         [&] { return renameat2(AT_FDCWD, other.c_str(), AT_FDCWD, path, RENAME_NOREPLACE); }},
        {"chown", plain, [&] { return chown(other.c_str(), geteuid(), getegid()); }, false},
        {"lchown", plain, [&] { return lchown(other.c_str(), geteuid(), getegid()); }, false},
        {"fchownat", plain,
         [&] { return fchownat(AT_FDCWD, other.c_str(), geteuid(), getegid(), 0); }, false},
        {"chmod", plain, [&] { return chmod(other.c_str(), 0600); }, false},
        {"fchmodat", plain, [&] { return fchmodat(AT_FDCWD, other.c_str(), 0600, 0); }, false},
        {"utime", plain, [&] { return utime(other.c_str(), &stamps); }, false},
        {"utimes", plain, [&] { return utimes(other.c_str(), times); }, false},
        {"utimensat", plain, [&] { return utimensat(AT_FDCWD, other.c_str(), spans, 0); }, false},
        {"faccessat", plain, [&] { return faccessat(AT_FDCWD, other.c_str(), R_OK, 0); }, false},
        {"fstatat", plain, [&] { return fstatat(AT_FDCWD, other.c_str(), &status, 0); }, false},
        {"fstatat64", plain, [&] { return fstatat64(AT_FDCWD, other.c_str(), &status64, 0); },
         false},
        {"__xstat64", plain, [&] { return __xstat64(1, other.c_str(), &status64); }, false},
        {"__fxstatat64", plain,
         [&] { return __fxstatat64(1, AT_FDCWD, other.c_str(), &status64, 0); }, false},
        {"unlink", plain, [&] { return unlink(other.c_str()); }, false},
        {"unlinkat", plain, [&] { return unlinkat(AT_FDCWD, other.c_str(), 0); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        c.before();
        EXPECT_EQ(c.act(), 0) << std::strerror(errno);
        struct stat made;
        EXPECT_EQ(lstat(realPath(name).c_str(), &made) == 0, c.leavesIt);
        EXPECT_FALSE(onTheMachine(name));
        EXPECT_FALSE(onTheMachine(other));
        std::filesystem::remove_all(realPath(name));
        std::filesystem::remove_all(realPath(other));
    }
}

TEST(Sandbox, AChildSharesItAndLeavesItStanding) {
    removeSemaphore();
    if (fork() == 0) {
        semctl(semget(73808, 1, IPC_CREAT | 0600), 0, SETVAL, 5);
        std::ofstream("/var/log/child") << "here";
        std::exit(0);
    }
    wait(nullptr);
    EXPECT_EQ(semaphoreValue(), 5);
    EXPECT_TRUE(std::filesystem::exists("/var/log/child"));
    removeSemaphore();
}

TEST(Sandbox, SkippedSleepsAdvanceTheClock) {
    freezeClock(1000s);
    skipSleeps();
    sleep(3600);
    usleep(250);
    timeval limit{2, 5};
    select(0, nullptr, nullptr, nullptr, &limit);

    timeval read{};
    gettimeofday(&read, nullptr);
    EXPECT_EQ(time(nullptr), 4602);
    EXPECT_EQ(read.tv_usec, 255);
    EXPECT_EQ(skippedSleep(), 3602s + 255us);
}

}  // namespace
