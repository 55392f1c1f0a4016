#pragma once

#include <cstdint>

/// Thrown by DynamicBuffer and ByRefArray_TC.
class DynamicBufferException {
public:
    enum Code : std::int32_t { kAllocationFailed = 1, kKeptBytesDoNotFit = 2 };

    explicit DynamicBufferException(std::int32_t code) : code_(code) {}

    std::int32_t getCode() const { return code_; }

private:
    std::int32_t code_;
};
