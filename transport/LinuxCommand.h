#pragma once

#include <cstdint>

#include "foundation/MutableByteView.h"
#include "foundation/Ret.h"
#include "transport/IoctlBuffer.h"

/// The base of every controller request: one buffer, which an ioctl on the controller's device node
/// carries out and brings back. A command belongs to one caller, and every view or pointer into its
/// buffer dies with it.
class LinuxCommand {
public:
    /// The buffer starts zeroed. If it cannot be had, every send answers kResourceFailure.
    LinuxCommand(int adapterID, std::uint32_t requestCode, int bufferLength);
    virtual ~LinuxCommand();
    LinuxCommand(const LinuxCommand&) = delete;
    LinuxCommand& operator=(const LinuxCommand&) = delete;

    /// Both are the one buffer: the reply comes back in place.
    virtual std::uint8_t* getInputBuffer() const { return buffer().data(); }
    virtual std::uint8_t* getOutputBuffer() const { return buffer().data(); }

    /// Makes one ioctl, without retry, and blocks until the driver answers. A stale or missing node
    /// is made anew first. kResourceFailure: the adapter is unknown or its node does not open.
    /// kIoctlFailure: the ioctl return code is the errno.
    virtual Ret sendCommand();

    /// The outcome of the last send; success before the first.
    Ret getRet() const { return ret; }
    int getAdapterID() const { return adapterID_; }
    int getIOCTLBufferLength() const { return bufferLength_; }

    /// Runs `commandLine` in a shell with an empty environment and answers its wait status; -1 if
    /// it cannot be started or awaited, 1 for a null line. The line is not quoted or checked.
    static int my_system(const char* commandLine);

    /// 1 if /proc/modules contains `text`, 0 if not, -1 if it cannot be read.
    static int search_proc_fs(const char* text);

protected:
    /// The length of a buffer of `fixed` + `variable` bytes, or one that no buffer can have if
    /// `variable` is negative or too large.
    static int lengthFor(int fixed, int variable);

    /// Empty if the buffer could not be had.
    MutableByteView buffer() const { return buffer_.bytes(); }

    Ret ret;

private:
    IoctlBuffer buffer_;
    std::uint32_t requestCode_;
    int adapterID_;
    int bufferLength_;
};
