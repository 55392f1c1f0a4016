#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>

#include "foundation/Buffer.h"

/// A firmware file, open for as long as this object lives. It is never written, but it is opened
/// for update, so a file that the process may not write counts as missing.
class ImageFile {
public:
    explicit ImageFile(const char* path);

    bool isOpen() const { return file_ != nullptr; }
    /// 0 when the file is not open.
    std::uint64_t size() const { return size_; }

    /// Fills all of `target` with the bytes from `offset` on; false when there are too few.
    bool read(std::uint32_t offset, MutableByteView target);
    /// The first `length` bytes; empty when there are too few.
    Buffer readStart(std::uint32_t length);

private:
    struct Closer {
        void operator()(FILE* file) const { std::fclose(file); }
    };

    std::unique_ptr<FILE, Closer> file_;
    std::uint64_t size_ = 0;
};

/// The checksum of both image formats: the sum of all bytes, modulo 65536.
std::uint32_t byteSum(ByteView bytes);
