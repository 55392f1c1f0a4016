#include "foundation/image/ImageFile.h"

#include <sys/stat.h>

#include <numeric>

ImageFile::ImageFile(const char* path) : file_(path ? std::fopen(path, "r+be") : nullptr) {
    struct stat status;
    if (file_ && fstat(fileno(file_.get()), &status) == 0) size_ = status.st_size;
}

bool ImageFile::read(std::uint32_t offset, MutableByteView target) {
    // Pipes and devices have no size, so this also keeps the read from blocking on one.
    if (std::uint64_t{offset} + target.size() > size_) return false;
    if (target.empty()) return true;
    return fseeko(file_.get(), offset, SEEK_SET) == 0 &&
           std::fread(target.data(), target.size(), 1, file_.get()) == 1;
}

Buffer ImageFile::readStart(std::uint32_t length) {
    if (length > size_) return {};  // before a forged length can claim the host's memory
    Buffer bytes(length);
    if (!read(0, bytes.mutableView())) return {};
    return bytes;
}

std::uint32_t byteSum(ByteView bytes) {
    return std::accumulate(bytes.begin(), bytes.end(), std::uint16_t{0});
}
