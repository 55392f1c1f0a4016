#pragma once

#include <sys/stat.h>

/// Only root can make a device node, so the sandbox keeps a plain file in its place: the sticky bit
/// marks it, and its size, all of it a hole, is the device number.
namespace sim::node {

/// As mknod().
int make(const char* realPath, mode_t mode, dev_t device);

/// Turns the status of such a file into that of the node. False for any other file.
template <typename Status>
bool disguise(Status& status) {
    if (!S_ISREG(status.st_mode) || !(status.st_mode & S_ISVTX)) return false;
    status.st_mode = S_IFCHR | (status.st_mode & ACCESSPERMS);
    status.st_rdev = status.st_size;
    status.st_size = 0;
    return true;
}

/// Gives back a freshly opened descriptor, or closes it and fails as open() if no driver takes it.
int admit(int descriptor);

}  // namespace sim::node
