/*
 * Puts a check for a null stream or a missing descriptor before the stdio and flock() calls, so
 * that callers need not test for a closed file. The writer and the lock grabber share
 * changeLock(); the grabber keeps just a descriptor and does not own the file.
 */
#include "foundation/os/osFileWriter.h"

#include <sys/file.h>
#include <sys/stat.h>

#include "foundation/os/Interruptions.h"

namespace {

constexpr int kNoDescriptor = -1;

int descriptorOf(FILE* stream) { return stream ? fileno(stream) : kNoDescriptor; }

void changeLock(int descriptor, int operation) {
    // The lock belongs to the open file, so it does not nest: one LOCK_UN drops it, however often
    // it was taken through that descriptor.
    if (descriptor != kNoDescriptor) retryOnSignal([=] { return flock(descriptor, operation); });
}

}  // namespace

bool osFileWriter::Open(const char* path, const char* mode) {
    // Closing first means that a failed open leaves the writer closed, not on the old file.
    Close();
    if (path && mode) stream_ = std::fopen(path, mode);
    return IsOpen();
}

void osFileWriter::Close() {
    if (stream_) std::fclose(stream_);
    // Keeps the destructor from closing the stream a second time.
    stream_ = nullptr;
}

int osFileWriter::Descriptor() const { return descriptorOf(stream_); }

void osFileWriter::SeekEnd() {
    if (stream_) fseeko(stream_, 0, SEEK_END);
}

int osFileWriter::VPrintf(const char* format, va_list arguments) {
    return stream_ && format ? std::vfprintf(stream_, format, arguments) : 0;
}

int osFileWriter::Printf(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const int written = VPrintf(format, arguments);
    va_end(arguments);
    return written;
}

std::size_t osFileWriter::Write(const void* buffer, std::size_t size) {
    // Items of one byte make the result a count of bytes, also after a short write.
    return stream_ && buffer ? std::fwrite(buffer, 1, size, stream_) : 0;
}

void osFileWriter::Flush() {
    if (stream_) std::fflush(stream_);
}

void osFileWriter::Lock() { changeLock(Descriptor(), LOCK_EX); }

// Does not flush: call Flush() first if the next holder must see everything written.
void osFileWriter::UnLock() { changeLock(Descriptor(), LOCK_UN); }

std::int64_t osFileWriter::Size() const {
    struct stat status;
    return stream_ && fstat(Descriptor(), &status) == 0 ? status.st_size : 0;
}

std::int64_t osFileWriter::Size(const char* path) {
    std::int64_t size = 0;
    // Exists() leaves the 0 alone when stat() fails.
    Exists(path, &size);
    return size;
}

bool osFileWriter::Exists(const char* path, std::int64_t* size) {
    struct stat status;
    if (!path || stat(path, &status) != 0) return false;
    if (size) *size = status.st_size;
    return true;
}

// Reads the descriptor once, so the grabber does not follow a file that is reopened later.
osFileLockGrabber::osFileLockGrabber(osFileWriter* file)
    : osFileLockGrabber(file ? file->Descriptor() : kNoDescriptor) {}

osFileLockGrabber::osFileLockGrabber(FILE* stream) : osFileLockGrabber(descriptorOf(stream)) {}

void osFileLockGrabber::Lock() { changeLock(descriptor_, LOCK_EX); }

void osFileLockGrabber::UnLock() { changeLock(descriptor_, LOCK_UN); }
