#include "transport/LinuxCommand.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

#include "foundation/Diagnostics.h"
#include "transport/HexDump.h"
#include "transport/LinuxVelkConfigBuilder.h"

namespace {

constexpr mode_t kNodeMode = S_IFCHR | S_IRUSR | S_IWUSR;

// Another thread of the host may start a program, which must not inherit the controller.
constexpr int kOpenFlags = O_RDWR | O_CLOEXEC;

dev_t deviceNumber(const VELK_NODE& node) { return makedev(node.majorNumber, node.minorNumber); }

// A node left by an earlier load of the driver may lead to another device by now.
void removeIfStale(const VELK_NODE& node) {
    struct stat status;
    if (stat(node.nodeName, &status) != 0 || status.st_rdev == deviceNumber(node)) return;
    if (unlink(node.nodeName) != 0) {
        diagnose(Diagnostic::Transport, "Failed to unlink node: %s\n", node.nodeName);
    }
}

void traceNode(const VELK_NODE& node) {
    diagnose(Diagnostic::Transport,
             "node.driverName  = %s\n"
             "node.nodeName    = %s\n"
             "node.majorNumber = 0x%x\n"
             "node.minorNumber = 0x%x\n"
             "node.scsiNumber  = 0x%x\n"
             "node.adapterID   = 0x%x\n",
             node.driverName, node.nodeName, node.majorNumber, node.minorNumber, node.scsiNumber,
             node.adapterID);
}

int openOrCreate(const VELK_NODE& node) {
    const int descriptor = open(node.nodeName, kOpenFlags);
    if (descriptor >= 0) return descriptor;

    const int error = errno;
    diagnose(Diagnostic::Transport, "Failed to open node: %s\n", node.nodeName);
    if (error != ENOENT && error != ENXIO && error != ENODEV) return -1;

    // Another process may be making the node too, so the open decides and not this call.
    mknod(node.nodeName, kNodeMode, deviceNumber(node));
    return open(node.nodeName, kOpenFlags);
}

/// A descriptor for the controller, which the caller closes, or -1.
int openController(int adapterID) {
    VELK_NODE node;
    if (!LinuxVelkConfigBuilder::getNodeForAdapterID(adapterID, &node)) return -1;

    removeIfStale(node);
    traceNode(node);
    const int descriptor = openOrCreate(node);
    if (descriptor < 0) {
        diagnose(Diagnostic::Transport, "LinuxCommand: failed to open %s\n", node.nodeName);
    }
    return descriptor;
}

void logBuffer(ByteView buffer) {
    std::FILE* log = std::fopen("ioctl_buffer.log", "a+e");
    if (!log) return;
    std::fprintf(log, "\n\nIOCTL buffer (%zu bytes)\n", buffer.size());
    hexDump(log, buffer, Rows::Bytes);
    std::fclose(log);
}

void traceError(int error) {
    static constexpr struct {
        int error;
        const char* name;
    } kNames[] = {{EPERM, "EPERM"},
                  {EBADF, "EBADF"},
                  {EFAULT, "EFAULT"},
                  {EINVAL, "EINVAL"},
                  {ENOTTY, "ENOTTY"}};
    for (const auto& known : kNames) {
        if (known.error == error) return diagnose(Diagnostic::Transport, "%s\n", known.name);
    }
    diagnose(Diagnostic::Transport, "errno=0x%x\n", error);
}

}  // namespace

LinuxCommand::LinuxCommand(int adapterID, std::uint32_t requestCode, int bufferLength)
    : buffer_(std::max(bufferLength, 0)),
      requestCode_(requestCode),
      adapterID_(adapterID),
      bufferLength_(bufferLength) {
    diagnose(Diagnostic::Construction, "Constructing LinuxCommand\n");
}

LinuxCommand::~LinuxCommand() { diagnose(Diagnostic::Destruction, "Destructing LinuxCommand\n"); }

int LinuxCommand::lengthFor(int fixed, int variable) {
    return variable < 0 || variable > INT_MAX - fixed ? 0 : fixed + variable;
}

Ret LinuxCommand::sendCommand() {
    const int descriptor = buffer().empty() ? -1 : openController(adapterID_);
    if (descriptor < 0) return ret = Ret(Ret::kResourceFailure);

    ret.clear();
    if (isOn(Diagnostic::Transport)) logBuffer(buffer());
    errno = 0;  // a driver may answer a positive number, which sets none
    const int result = ioctl(descriptor, requestCode_, getInputBuffer());
    if (result != 0) {
        ret.setReturn(Ret::kIoctlFailure);
        ret.setIOCTLReturn(errno);
        traceError(ret.getIOCTLReturn());
    }
    close(descriptor);
    diagnose(Diagnostic::Transport, "LinuxCommand: ioctl result = %d\n", result);
    return ret;
}

int LinuxCommand::my_system(const char* commandLine) {
    constexpr int kCannotExecute = 127;
    if (!commandLine) return 1;

    const pid_t child = fork();
    if (child < 0) return -1;
    if (child == 0) {
        char* const noEnvironment[] = {nullptr};
        execle("/bin/sh", "/bin/sh", "-c", commandLine, nullptr, noEnvironment);
        _exit(kCannotExecute);  // exit() would run the host's handlers a second time
    }

    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    return status;
}

int LinuxCommand::search_proc_fs(const char* text) {
    std::FILE* modules = std::fopen("/proc/modules", "re");
    if (!modules) return -1;

    char line[256];
    bool found = false;
    while (!found && std::fgets(line, sizeof line, modules)) found = std::strstr(line, text);
    std::fclose(modules);
    return found ? 1 : 0;
}
