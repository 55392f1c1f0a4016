#pragma once

#include <cstddef>
#include <cstdint>

#include "transport/zyrona/CommandBlock.h"

/// The six-byte commands that read and save a device's mode pages.
struct ModePage {
    /// Added to a page code, asks for the mask of what can be changed.
    static constexpr std::uint8_t kChangeableValues = 0x40;
    /// Set beside the code of a page that was read; must be clear in one that is sent.
    static constexpr std::uint8_t kSavable = 0x80;

    static CommandBlock sense(std::uint8_t page, std::size_t length) {
        return CommandBlock::six(Opcode::ModeSense6).page(page).transferLength(length);
    }

    static CommandBlock selectAndSave(std::size_t length) {
        constexpr std::uint8_t kPageFormat = 0x10, kSavePages = 0x01;
        return CommandBlock::six(Opcode::ModeSelect6)
            .flags(kPageFormat | kSavePages)
            .transferLength(length);
    }
};
