// The C library's functions that take a path, redirected into the sandbox.

// Both the plain and the 64-bit functions are defined here, each under its own name.
#undef _FILE_OFFSET_BITS
#undef _FORTIFY_SOURCE

#include <fcntl.h>
#include <sys/ipc.h>
#include <sys/stat.h>
#include <unistd.h>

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
    const MappedPath path(name);
    if (path.isNode() && S_ISCHR(mode)) return sim::node::make(path, mode, device);
    return NEXT(mknod)(path, mode, device);
}

}  // extern "C"
