#pragma once

#include <cstddef>
#include <cstdint>

#include "foundation/MutableByteView.h"
#include "transport/zyrona/CommandBlock.h"

/// The six-byte commands that read and save a device's mode pages.
struct ModePage {
    /// Added to a page code, asks for the mask of what can be changed.
    static constexpr std::uint8_t kChangeableValues = 0x40;
    /// Set beside the code of a page that was read; must be clear in one that is sent.
    static constexpr std::uint8_t kSavable = 0x80;

    /// In mode data: the last byte of the header, and where a page starts behind one block
    /// descriptor.
    static constexpr std::size_t kDescriptorLength = 3, kPageCode = 12;

    /// Clears what MODE SELECT reserves in mode data that was read.
    static void prepareForSelect(MutableByteView data) {
        data.sub(0, kDescriptorLength).fill(0);
        data.setFlag(kPageCode, kSavable, false);
    }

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
