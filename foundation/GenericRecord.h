#pragma once

#include <cstddef>
#include <cstdint>

/// One record of a ShMem store. What the bytes mean is up to the store's user.
struct GenericRecord {
    static constexpr std::size_t kSize = 520;

    bool operator==(const GenericRecord&) const = default;

    std::uint8_t bytes[kSize] = {};
};

static_assert(sizeof(GenericRecord) == GenericRecord::kSize);
