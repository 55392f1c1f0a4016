#pragma once

#include <cstdint>

/// One row of VelkAdapter::FlashPartsTable: a flash chip, by the IDs that the driver reads from it.
struct FlashPart {
    char name[32];
    std::uint32_t manufacturerID;
    std::uint32_t deviceID;
};

static_assert(sizeof(FlashPart) == 40);
