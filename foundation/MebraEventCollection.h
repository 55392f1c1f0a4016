#pragma once

#include "foundation/ByRefArray_TC.h"
#include "foundation/DynamicBuffer.h"
#include "foundation/MebraEvent.h"

/// The array to which getEvents() appends. A failed allocation throws DynamicBufferException.
class MebraEventCollection : public ByRefArray_TC<MebraEvent> {
public:
    /// `count` and `growBy` count events, `bufferSize` bytes.
    MebraEventCollection(std::uint32_t count, std::uint32_t growBy, std::uint32_t bufferSize)
        : ByRefArray_TC(bytesOf(count), bytesOf(growBy)), buffer_(bufferSize) {}

private:
    DynamicBuffer buffer_;
};
