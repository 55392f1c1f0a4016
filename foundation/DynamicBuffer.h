#pragma once

#include <cstdint>
#include <memory>

#include "foundation/DynamicBufferException.h"

/// A byte area that either owns its memory or is attached to the caller's, which it never releases.
/// Each operation returns the new area; a size of 0 or null memory empties the buffer.
class DynamicBuffer {
public:
    explicit DynamicBuffer(std::uint32_t size) { Alloc(size); }
    DynamicBuffer(void* memory, std::uint32_t size) { Attach(memory, size); }
    DynamicBuffer(const DynamicBuffer&) = delete;
    DynamicBuffer& operator=(const DynamicBuffer&) = delete;

    void Free();

    /// A failed allocation throws DynamicBufferException and leaves the buffer empty.
    void* Alloc(std::uint32_t size);
    void* Attach(void* memory, std::uint32_t size) { return AttachAndPreserve(memory, size, 0); }

    // These carry over the first `keep` bytes, or all if there are fewer. When those don't fit or
    // the allocation fails, they throw DynamicBufferException and change nothing.
    void* AllocAndPreserve(std::uint32_t size, std::uint32_t keep);
    void* AttachAndPreserve(void* memory, std::uint32_t size, std::uint32_t keep);

    void* Ptr() const { return data_; }
    std::uint32_t Size() const { return size_; }

private:
    std::uint32_t bytesToKeep(std::uint32_t keep, std::uint32_t room) const;

    std::uint32_t size_ = 0;
    void* data_ = nullptr;
    std::unique_ptr<std::uint8_t[]> owned_;  ///< The data, unless it is attached.
};
