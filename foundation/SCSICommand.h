#pragma once

#include <cstdint>
#include <initializer_list>

#include "foundation/Buffer.h"

/// Which way a command's data travels, and whether the pass-through hands back the sense data.
enum class EnumDirection : std::int32_t {
    In = 0,  ///< From the device.
    Out = 1,
    Both = 2,
    OutWithSense = 3,
    InWithSense = 4,
    None = 5,
};

/// One SCSI command for a device behind a controller, with its data and its sense data.
///
/// A builder that cannot express its request, or cannot have the memory for it, leaves the command
/// block empty, and the pass-through refuses such a command. Buffers that a builder has no use for
/// stay as they were.
class SCSICommand {
public:
    SCSICommand() = default;
    SCSICommand(const Buffer& command, EnumDirection direction)
        : direction_(direction), command_(command) {}

    EnumDirection getDirection() const { return direction_; }
    std::uint32_t getScsiCmdSize() const { return command_.Size(); }
    /// The size of the data area that the direction calls for.
    std::uint32_t getMaxTransferLength() const;

    Buffer& getScsiCmd() { return command_; }
    Buffer& getReadData() { return readData_; }
    Buffer& getWriteData() { return writeData_; }
    Buffer& getSenseData() { return senseData_; }
    const Buffer& getScsiCmd() const { return command_; }
    const Buffer& getReadData() const { return readData_; }
    const Buffer& getWriteData() const { return writeData_; }
    const Buffer& getSenseData() const { return senseData_; }

    void setReadData(const Buffer& data) { readData_ = data; }
    void setWriteData(const Buffer& data) { writeData_ = data; }
    void setSenseData(const Buffer& data) { senseData_ = data; }

    /// Page 0 asks for the standard inquiry data.
    void initInquiry(std::uint8_t page);
    void initInquiry(std::uint8_t page, std::uint32_t length, bool evpd);
    void initTestUnitReady();
    void initModeSense(std::uint8_t page);
    /// Null `data` sends zeros.
    void initModeSelect(std::uint8_t length, const std::uint8_t* data);
    /// At most 65535 blocks of 512 bytes.
    void initRead(std::uint32_t lba, std::uint32_t count, bool fua);
    /// At most 65535 blocks of 512 bytes. Null `data` sends zeros.
    void initWrite(std::uint32_t lba, std::uint32_t count, const std::uint8_t* data, bool fua);
    void initReadSES(std::uint8_t page, std::uint32_t length);
    /// The caller sets the write data.
    void initWriteBuffer(std::uint8_t mode, std::uint32_t length);

    // ATA commands, carried by ATA PASS-THROUGH(12).

    /// The caller sets the write data, `count` blocks.
    void initAtaPassthrough12DownloadMicrocode(std::uint8_t subcommand, std::uint32_t count);
    void initAtaPassthrough12IdentifyDevice();
    /// A SMART command that reads one block.
    void initRead(std::uint8_t feature, std::uint8_t command, EnumDirection direction);

private:
    using CommandBlock = std::initializer_list<std::uint8_t>;

    void setCommand(CommandBlock block, EnumDirection direction);
    void setReadCommand(CommandBlock block, std::uint32_t length);
    bool setBlockCommand(std::uint8_t operation, std::uint32_t lba, std::uint32_t count, bool fua,
                         EnumDirection direction);
    void prepare(Buffer& buffer, std::uint32_t length, const std::uint8_t* data = nullptr);
    void refuse() { command_ = Buffer(); }

    EnumDirection direction_ = EnumDirection::In;
    Buffer command_;
    Buffer readData_;
    Buffer writeData_;
    Buffer senseData_;
};
