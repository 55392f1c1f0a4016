#include "simulator/system/Node.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <optional>
#include <string>

#include "simulator/Driver.h"
#include "simulator/system/Next.h"

namespace sim {
namespace {

std::optional<dev_t> deviceOf(int descriptor) {
    struct stat status;
    if (fstat(descriptor, &status) != 0 || !node::disguise(status)) return std::nullopt;
    return status.st_rdev;
}

int resultOf(int error) {
    if (error) errno = error;
    return error ? -1 : 0;
}

}  // namespace

int node::make(const char* realPath, mode_t mode, dev_t device) {
    // Made under another name, so that no other process sees it half done.
    std::string draft = std::string(realPath) + ".XXXXXX";
    const int descriptor = mkstemp(draft.data());
    if (descriptor < 0) return -1;
    const bool made = ftruncate(descriptor, device) == 0 &&
                      fchmod(descriptor, S_ISVTX | (mode & ACCESSPERMS)) == 0 &&
                      link(draft.c_str(), realPath) == 0;
    const int error = made ? 0 : errno;
    close(descriptor);
    unlink(draft.c_str());
    return resultOf(error);
}

int node::admit(int descriptor) {
    const std::optional<dev_t> device = deviceOf(descriptor);
    const int error = device ? driver::open(*device) : 0;
    if (!error) return descriptor;
    close(descriptor);
    return resultOf(error);
}

}  // namespace sim

extern "C" int ioctl(int descriptor, unsigned long code, ...) noexcept {
    va_list rest;
    va_start(rest, code);
    void* buffer = va_arg(rest, void*);
    va_end(rest);

    const std::optional<dev_t> device = sim::deviceOf(descriptor);
    if (!device) return NEXT(ioctl)(descriptor, code, buffer);
    return sim::resultOf(sim::driver::control(*device, code, buffer));
}
