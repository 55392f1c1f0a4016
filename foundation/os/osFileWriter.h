#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>

/// A buffered file that is being written. While it is closed, every operation does nothing and
/// answers 0. It is not guarded against other threads.
class osFileWriter {
public:
    osFileWriter() = default;
    osFileWriter(const char* path, const char* mode) { Open(path, mode); }
    ~osFileWriter() { Close(); }

    osFileWriter(const osFileWriter&) = delete;
    osFileWriter& operator=(const osFileWriter&) = delete;

    /// `mode` is that of fopen(). A file that was open is closed first.
    bool Open(const char* path, const char* mode);
    void Close();
    bool IsOpen() const { return stream_ != nullptr; }

    /// -1 while closed.
    int Descriptor() const;

    void SeekEnd();
    [[gnu::format(printf, 2, 0)]] int VPrintf(const char* format, va_list arguments);
    [[gnu::format(printf, 2, 3)]] int Printf(const char* format, ...);
    std::size_t Write(const void* buffer, std::size_t size);
    void Flush();

    /// The exclusive lock on the whole file; see osFileLockGrabber.
    void Lock();
    void UnLock();

    /// In bytes, without what is still buffered.
    std::int64_t Size() const;

    /// 0 for a missing file.
    static std::int64_t Size(const char* path);

    /// Stores the size only if the file exists.
    static bool Exists(const char* path, std::int64_t* size = nullptr);

private:
    FILE* stream_ = nullptr;
};

/// Holds the exclusive lock on a whole file for its lifetime; the file must stay open that long.
/// Given null or a closed file, it holds nothing.
class osFileLockGrabber {
public:
    explicit osFileLockGrabber(int descriptor) : descriptor_(descriptor) { Lock(); }
    explicit osFileLockGrabber(osFileWriter& file) : osFileLockGrabber(file.Descriptor()) {}
    explicit osFileLockGrabber(osFileWriter* file);
    explicit osFileLockGrabber(FILE* stream);
    ~osFileLockGrabber() { UnLock(); }

    osFileLockGrabber(const osFileLockGrabber&) = delete;
    osFileLockGrabber& operator=(const osFileLockGrabber&) = delete;

    void Lock();
    void UnLock();

private:
    int descriptor_;
};
