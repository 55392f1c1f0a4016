#pragma once

#include <cstddef>
#include <cstdint>

#include "transport/zyrona/CommandBlock.h"

/// The READ(10) or WRITE(10) of the one block at `lba`.
inline CommandBlock singleBlock(Opcode opcode, std::uint32_t lba) {
    constexpr std::size_t kLba = 2;
    return CommandBlock::ten(opcode).be32(kLba, lba).transferLength(1);
}
