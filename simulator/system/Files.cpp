// The C library's functions that take a path, redirected into the sandbox.

// Both the plain and the 64-bit functions are defined here, each under its own name.
#undef _FILE_OFFSET_BITS
#undef _FORTIFY_SOURCE

#include <fcntl.h>
#include <sys/ipc.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>
#include <utime.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "simulator/system/MappedPath.h"
#include "simulator/system/Next.h"
#include "simulator/system/Node.h"

using sim::MappedPath;

namespace {

int openMapped(int folder, const char* name, int flags, va_list rest) {
    const bool creates = (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE;
    const mode_t mode = creates ? va_arg(rest, mode_t) : 0;
    const MappedPath path(name);
    const int descriptor = NEXT(openat)(folder, path, flags, mode);
    return path.isNode() && descriptor >= 0 ? sim::node::admit(descriptor) : descriptor;
}

template <typename Function, typename Status>
int examine(Function realStat, const char* name, Status* status) {
    const MappedPath path(name);
    const int result = realStat(path, status);
    if (result == 0 && path.isNode()) sim::node::disguise(*status);
    return result;
}

template <typename Function, typename Status>
int examineAt(Function realStat, int folder, const char* name, Status* status, int flags) {
    const MappedPath path(name);
    const int result = realStat(folder, path, status, flags);
    if (result == 0 && path.isNode()) sim::node::disguise(*status);
    return result;
}

int makeNode(int folder, const char* name, mode_t mode, dev_t device) {
    const MappedPath path(name);
    if (path.isNode() && S_ISCHR(mode)) return sim::node::make(path, mode, device);
    return NEXT(mknodat)(folder, path, mode, device);
}

int makeTemporary(char* pattern, int flags) {
    const MappedPath path(pattern);
    if (!path.isMapped()) return NEXT(mkostemp)(pattern, flags);

    char real[PATH_MAX];
    std::strcpy(real, path);
    const int descriptor = NEXT(mkostemp)(real, flags);
    std::strcpy(pattern, real + std::strlen(real) - std::strlen(pattern));
    return descriptor;
}

}  // namespace

// A function cannot hand on its variable arguments, so each form of open() gathers its own.
#define RETURN_OPENED(folder, moreFlags)                                        \
    va_list rest;                                                               \
    va_start(rest, flags);                                                      \
    const int descriptor = openMapped(folder, name, flags | (moreFlags), rest); \
    va_end(rest);                                                               \
    return descriptor

extern "C" {

int open(const char* name, int flags, ...) { RETURN_OPENED(AT_FDCWD, 0); }
int open64(const char* name, int flags, ...) { RETURN_OPENED(AT_FDCWD, O_LARGEFILE); }
int openat(int folder, const char* name, int flags, ...) { RETURN_OPENED(folder, 0); }
int openat64(int folder, const char* name, int flags, ...) { RETURN_OPENED(folder, O_LARGEFILE); }
int __open_2(const char* name, int flags) { return open(name, flags); }
int __open64_2(const char* name, int flags) { return open64(name, flags); }

FILE* fopen(const char* name, const char* mode) { return NEXT(fopen)(MappedPath(name), mode); }
FILE* fopen64(const char* name, const char* mode) { return NEXT(fopen64)(MappedPath(name), mode); }

int mkstemp(char* pattern) { return makeTemporary(pattern, 0); }
int mkstemp64(char* pattern) { return makeTemporary(pattern, O_LARGEFILE); }
int mkostemp(char* pattern, int flags) { return makeTemporary(pattern, flags); }
int mkostemp64(char* pattern, int flags) { return makeTemporary(pattern, flags | O_LARGEFILE); }

int stat(const char* name, struct stat* status) noexcept {
    return examine(NEXT(stat), name, status);
}
int stat64(const char* name, struct stat64* status) noexcept {
    return examine(NEXT(stat64), name, status);
}
int lstat(const char* name, struct stat* status) noexcept {
    return examine(NEXT(lstat), name, status);
}
int lstat64(const char* name, struct stat64* status) noexcept {
    return examine(NEXT(lstat64), name, status);
}

int truncate(const char* name, off_t size) noexcept {
    return NEXT(truncate)(MappedPath(name), size);
}
int truncate64(const char* name, off64_t size) noexcept {
    return NEXT(truncate64)(MappedPath(name), size);
}

int rename(const char* from, const char* to) noexcept {
    return NEXT(rename)(MappedPath(from), MappedPath(to));
}
int link(const char* target, const char* name) noexcept {
    return NEXT(link)(MappedPath(target), MappedPath(name));
}
int symlink(const char* target, const char* name) noexcept {
    return NEXT(symlink)(MappedPath(target), MappedPath(name));
}
ssize_t readlink(const char* name, char* target, size_t size) noexcept {
    return NEXT(readlink)(MappedPath(name), target, size);
}
int unlinkat(int folder, const char* name, int flags) noexcept {
    return NEXT(unlinkat)(folder, MappedPath(name), flags);
}
int fchmodat(int folder, const char* name, mode_t mode, int flags) noexcept {
    return NEXT(fchmodat)(folder, MappedPath(name), mode, flags);
}

int access(const char* name, int mode) noexcept { return NEXT(access)(MappedPath(name), mode); }
int chmod(const char* name, mode_t mode) noexcept { return NEXT(chmod)(MappedPath(name), mode); }
int mkdir(const char* name, mode_t mode) noexcept { return NEXT(mkdir)(MappedPath(name), mode); }
int rmdir(const char* name) noexcept { return NEXT(rmdir)(MappedPath(name)); }
int remove(const char* name) noexcept { return NEXT(remove)(MappedPath(name)); }
int unlink(const char* name) noexcept { return NEXT(unlink)(MappedPath(name)); }
key_t ftok(const char* name, int project) noexcept { return NEXT(ftok)(MappedPath(name), project); }

int mknod(const char* name, mode_t mode, dev_t device) noexcept {
    return makeNode(AT_FDCWD, name, mode, device);
}
int mknodat(int folder, const char* name, mode_t mode, dev_t device) noexcept {
    return makeNode(folder, name, mode, device);
}

// A relative name under a folder's descriptor stays where that folder is; an absolute one is led
// as the plain form leads it.
int __openat_2(int folder, const char* name, int flags) { return openat(folder, name, flags); }
int __openat64_2(int folder, const char* name, int flags) { return openat64(folder, name, flags); }
int creat(const char* name, mode_t mode) { return NEXT(creat)(MappedPath(name), mode); }
int creat64(const char* name, mode_t mode) { return NEXT(creat64)(MappedPath(name), mode); }
FILE* freopen(const char* name, const char* mode, FILE* stream) {
    return NEXT(freopen)(MappedPath(name), mode, stream);
}
FILE* freopen64(const char* name, const char* mode, FILE* stream) {
    return NEXT(freopen64)(MappedPath(name), mode, stream);
}

char* mkdtemp(char* pattern) noexcept {
    const MappedPath path(pattern);
    if (!path.isMapped()) return NEXT(mkdtemp)(pattern);
    char real[PATH_MAX];
    std::strcpy(real, path);
    if (!NEXT(mkdtemp)(real)) return nullptr;
    std::strcpy(pattern, real + std::strlen(real) - std::strlen(pattern));
    return pattern;
}

int fstatat(int folder, const char* name, struct stat* status, int flags) noexcept {
    return examineAt(NEXT(fstatat), folder, name, status, flags);
}
int fstatat64(int folder, const char* name, struct stat64* status, int flags) noexcept {
    return examineAt(NEXT(fstatat64), folder, name, status, flags);
}
// Mapped, but a node's file is not disguised: nothing of ours asks statx() about a node.
int statx(int folder, const char* name, int flags, unsigned mask, struct statx* status) noexcept {
    return NEXT(statx)(folder, MappedPath(name), flags, mask, status);
}

int faccessat(int folder, const char* name, int mode, int flags) noexcept {
    return NEXT(faccessat)(folder, MappedPath(name), mode, flags);
}
int euidaccess(const char* name, int mode) noexcept {
    return NEXT(euidaccess)(MappedPath(name), mode);
}
int eaccess(const char* name, int mode) noexcept { return NEXT(eaccess)(MappedPath(name), mode); }
int chdir(const char* name) noexcept { return NEXT(chdir)(MappedPath(name)); }

int utime(const char* name, const struct utimbuf* times) noexcept {
    return NEXT(utime)(MappedPath(name), times);
}
int utimes(const char* name, const struct timeval times[2]) noexcept {
    return NEXT(utimes)(MappedPath(name), times);
}
int lutimes(const char* name, const struct timeval times[2]) noexcept {
    return NEXT(lutimes)(MappedPath(name), times);
}
int futimesat(int folder, const char* name, const struct timeval times[2]) noexcept {
    return NEXT(futimesat)(folder, MappedPath(name), times);
}
int utimensat(int folder, const char* name, const struct timespec times[2], int flags) noexcept {
    return NEXT(utimensat)(folder, MappedPath(name), times, flags);
}

int mkfifo(const char* name, mode_t mode) noexcept { return NEXT(mkfifo)(MappedPath(name), mode); }
int mkfifoat(int folder, const char* name, mode_t mode) noexcept {
    return NEXT(mkfifoat)(folder, MappedPath(name), mode);
}
int mkdirat(int folder, const char* name, mode_t mode) noexcept {
    return NEXT(mkdirat)(folder, MappedPath(name), mode);
}

int chown(const char* name, uid_t owner, gid_t group) noexcept {
    return NEXT(chown)(MappedPath(name), owner, group);
}
int lchown(const char* name, uid_t owner, gid_t group) noexcept {
    return NEXT(lchown)(MappedPath(name), owner, group);
}
int fchownat(int folder, const char* name, uid_t owner, gid_t group, int flags) noexcept {
    return NEXT(fchownat)(folder, MappedPath(name), owner, group, flags);
}
int lchmod(const char* name, mode_t mode) noexcept { return NEXT(lchmod)(MappedPath(name), mode); }

int renameat(int fromFolder, const char* from, int toFolder, const char* to) noexcept {
    return NEXT(renameat)(fromFolder, MappedPath(from), toFolder, MappedPath(to));
}
int renameat2(int fromFolder, const char* from, int toFolder, const char* to,
              unsigned flags) noexcept {
    return NEXT(renameat2)(fromFolder, MappedPath(from), toFolder, MappedPath(to), flags);
}
int linkat(int targetFolder, const char* target, int folder, const char* name, int flags) noexcept {
    return NEXT(linkat)(targetFolder, MappedPath(target), folder, MappedPath(name), flags);
}
int symlinkat(const char* target, int folder, const char* name) noexcept {
    return NEXT(symlinkat)(MappedPath(target), folder, MappedPath(name));
}
ssize_t readlinkat(int folder, const char* name, char* target, size_t size) noexcept {
    return NEXT(readlinkat)(folder, MappedPath(name), target, size);
}

// The entry points of programs built against a C library before 2.33, which it still has. The
// version number says which layout the status has; ours is the one of this word size.
int __xstat(int, const char* name, struct stat* status) noexcept { return stat(name, status); }
int __lxstat(int, const char* name, struct stat* status) noexcept { return lstat(name, status); }
int __xstat64(int, const char* name, struct stat64* status) noexcept {
    return stat64(name, status);
}
int __lxstat64(int, const char* name, struct stat64* status) noexcept {
    return lstat64(name, status);
}
int __fxstatat(int, int folder, const char* name, struct stat* status, int flags) noexcept {
    return fstatat(folder, name, status, flags);
}
int __fxstatat64(int, int folder, const char* name, struct stat64* status, int flags) noexcept {
    return fstatat64(folder, name, status, flags);
}
int __xmknod(int, const char* name, mode_t mode, dev_t* device) noexcept {
    return mknod(name, mode, *device);
}
int __xmknodat(int, int folder, const char* name, mode_t mode, dev_t* device) noexcept {
    return mknodat(folder, name, mode, *device);
}

}  // extern "C"
