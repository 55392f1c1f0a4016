#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "foundation/MutableByteView.h"

/// The first byte of a command block.
enum class Opcode : std::uint8_t {
    // SCSI commands
    TestUnitReady = 0x00,
    RequestSense = 0x03,
    Inquiry = 0x12,
    ModeSelect6 = 0x15,
    ModeSense6 = 0x1A,
    ReceiveDiagnostic = 0x1C,
    SendDiagnostic = 0x1D,
    Read10 = 0x28,
    Write10 = 0x2A,
    WriteBuffer = 0x3B,
    ReadBuffer = 0x3C,
    ModeSelect10 = 0x55,
    ModeSense10 = 0x5A,

    // The firmware's own
    AbortTask = 0x17,
    ConfigureSingleDrive = 0x4A,
    CacheSettings = 0x4C,
    GetEvents = 0x4D,
    ReadMetaData = 0x98,
    WriteMetaData = 0x99,
    BlockUnblockIO = 0xA0,
    FailDrive = 0xA1,
    Rescan = 0xA2,
    ReactivateArray = 0xA3,
    SetPriority = 0xA4,
    MarkBootable = 0xA8,
    Service = 0xBB,
    DefineArray = 0xBC,
    ManageDrive = 0xBD,
    InitializeArray = 0xBF,
    GetDiskInfo = 0xEE,
};

/// The command block of a firmware request, written as one expression. Bytes not set are 0:
///
///     CommandBlock::ten(Opcode::ModeSense10).page(kFunctionPage).transferLength(2048)
class CommandBlock {
public:
    static constexpr std::size_t kMaxSize = 12;

    /// A caller's own block. One that is too long gives an empty block, which is never sent.
    explicit CommandBlock(ByteView bytes) : size_(bytes.size() <= kMaxSize ? bytes.size() : 0) {
        bytes.copyTo(bytes_.data(), size_);
    }

    static CommandBlock six(Opcode opcode) { return {opcode, 6}; }
    static CommandBlock ten(Opcode opcode) { return {opcode, 10}; }
    static CommandBlock twelve(Opcode opcode) { return {opcode, 12}; }

    CommandBlock& u8(std::size_t offset, std::uint8_t value) {
        writable().setU8(offset, value);
        return *this;
    }
    CommandBlock& be16(std::size_t offset, std::uint16_t value) {
        writable().setBe16(offset, value);
        return *this;
    }
    CommandBlock& be24(std::size_t offset, std::uint32_t value) {
        writable().setBe24(offset, value);
        return *this;
    }
    CommandBlock& be32(std::size_t offset, std::uint32_t value) {
        writable().setBe32(offset, value);
        return *this;
    }

    /// Byte 1: a command's flags or sub-function.
    CommandBlock& flags(std::uint8_t value) { return u8(1, value); }
    CommandBlock& page(std::uint8_t code) { return u8(2, code); }
    CommandBlock& subpage(std::uint8_t code) { return u8(3, code); }

    /// As many low bits of `length` as the block has room for: byte 4 of six bytes, otherwise bytes
    /// 7 and 8.
    CommandBlock& transferLength(std::size_t length) {
        return size_ == 6 ? u8(4, length & 0xFF) : be16(7, length & 0xFFFF);
    }

    ByteView bytes() const { return {bytes_.data(), size_}; }

private:
    CommandBlock(Opcode opcode, std::size_t size)
        : bytes_{static_cast<std::uint8_t>(opcode)}, size_(size) {}

    MutableByteView writable() { return {bytes_.data(), size_}; }

    std::array<std::uint8_t, kMaxSize> bytes_{};
    std::size_t size_;
};
