#include "foundation/DynamicBuffer.h"

#include <algorithm>
#include <cstring>
#include <new>

void DynamicBuffer::Free() {
    owned_.reset();
    data_ = nullptr;
    size_ = 0;
}

void* DynamicBuffer::Alloc(std::uint32_t size) {
    Free();
    return AllocAndPreserve(size, 0);
}

void* DynamicBuffer::AllocAndPreserve(std::uint32_t size, std::uint32_t keep) {
    keep = bytesToKeep(keep, size);

    std::unique_ptr<std::uint8_t[]> block;
    if (size != 0) {
        if (size <= INT32_MAX) block.reset(new (std::nothrow) std::uint8_t[size]);
        if (!block) throw DynamicBufferException(DynamicBufferException::kAllocationFailed);
    }
    AttachAndPreserve(block.get(), size, keep);
    owned_ = std::move(block);
    return data_;
}

void* DynamicBuffer::AttachAndPreserve(void* memory, std::uint32_t size, std::uint32_t keep) {
    if (!memory) size = 0;
    keep = bytesToKeep(keep, size);
    if (size != 0 && keep != 0) std::memmove(memory, data_, keep);

    Free();
    if (size != 0) {
        data_ = memory;
        size_ = size;
    }
    return data_;
}

std::uint32_t DynamicBuffer::bytesToKeep(std::uint32_t keep, std::uint32_t room) const {
    keep = std::min(keep, size_);
    if (keep > room) throw DynamicBufferException(DynamicBufferException::kKeptBytesDoNotFit);
    return keep;
}
