#pragma once

#include <cstdint>

#include "transport/zyrona/CommandBlock.h"

/// An INQUIRY command block, with the LUN in the top bits of byte 1 as SCSI-2 has it.
inline CommandBlock inquiryBlock(int lun, std::uint8_t flags = 0) {
    constexpr int kLunShift = 5;
    return CommandBlock::six(Opcode::Inquiry).flags(lun << kLunShift | flags);
}
