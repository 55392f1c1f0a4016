#include "foundation/SCSICommand.h"

#include <algorithm>

namespace {

enum Operation : std::uint8_t {
    kTestUnitReady = 0x00,
    kInquiry = 0x12,
    kModeSelect6 = 0x15,
    kModeSense6 = 0x1A,
    kReceiveDiagnosticResults = 0x1C,
    kRead10 = 0x28,
    kWrite10 = 0x2A,
    kWriteBuffer = 0x3B,
    kAtaPassThrough12 = 0xA1,
};

// Byte 1 of the SCSI commands.
constexpr std::uint8_t kVitalProductData = 0x01;
constexpr std::uint8_t kDisableBlockDescriptors = 0x08;
constexpr std::uint8_t kPageFormatAndSave = 0x11;
constexpr std::uint8_t kForceUnitAccess = 0x08;
constexpr std::uint8_t kPageCodeValid = 0x01;

// ATA PASS-THROUGH(12): operation, protocol, transfer, features, sector count, LBA low, LBA mid,
// LBA high, device, command, reserved, control.
constexpr std::uint8_t kPioIn = 0x08, kPioOut = 0x0A;
constexpr std::uint8_t kBlocksIn = 0x0E, kBlocksOut = 0x06;
constexpr std::uint8_t kSmartLbaMid = 0x4F, kSmartLbaHigh = 0xC2;
constexpr std::uint8_t kDownloadMicrocode = 0x92, kIdentifyDevice = 0xEC;

constexpr std::uint8_t kDefaultLength = 255;
constexpr std::uint32_t kSenseLength = 255;
constexpr std::uint32_t kBlockSize = 512;
constexpr std::uint32_t kMaxBlocks = 0xFFFF;
constexpr std::uint32_t kMaxBufferLength = 0xFFFFFF;

/// Byte 0 is the least significant.
constexpr std::uint8_t byteOf(std::uint32_t value, int index) { return value >> 8 * index & 0xFF; }

constexpr std::uint8_t flagIf(bool on, std::uint8_t flag) { return on ? flag : 0; }

}  // namespace

std::uint32_t SCSICommand::getMaxTransferLength() const {
    switch (direction_) {
        case EnumDirection::In:
        case EnumDirection::InWithSense: return readData_.Size();
        case EnumDirection::Out:
        case EnumDirection::OutWithSense: return writeData_.Size();
        case EnumDirection::Both: return std::max(readData_.Size(), writeData_.Size());
        default: return 0;
    }
}

void SCSICommand::initInquiry(std::uint8_t page) { initInquiry(page, kDefaultLength, page != 0); }

void SCSICommand::initInquiry(std::uint8_t page, std::uint32_t length, bool evpd) {
    setReadCommand(
        {kInquiry, flagIf(evpd, kVitalProductData), page, byteOf(length, 1), byteOf(length, 0), 0},
        length);
    prepare(senseData_, length);
}

void SCSICommand::initTestUnitReady() {
    setCommand({kTestUnitReady, 0, 0, 0, 0, 0}, EnumDirection::None);
}

void SCSICommand::initModeSense(std::uint8_t page) {
    setReadCommand({kModeSense6, kDisableBlockDescriptors, page, 0, kDefaultLength, 0},
                   kDefaultLength);
}

void SCSICommand::initModeSelect(std::uint8_t length, const std::uint8_t* data) {
    setCommand({kModeSelect6, kPageFormatAndSave, 0, 0, length, 0}, EnumDirection::OutWithSense);
    prepare(writeData_, length, data);
}

void SCSICommand::initRead(std::uint32_t lba, std::uint32_t count, bool fua) {
    if (!setBlockCommand(kRead10, lba, count, fua, EnumDirection::InWithSense)) return;
    prepare(readData_, count * kBlockSize);
}

void SCSICommand::initWrite(std::uint32_t lba, std::uint32_t count, const std::uint8_t* data,
                            bool fua) {
    if (!setBlockCommand(kWrite10, lba, count, fua, EnumDirection::OutWithSense)) return;
    prepare(writeData_, count * kBlockSize, data);
}

void SCSICommand::initReadSES(std::uint8_t page, std::uint32_t length) {
    setReadCommand(
        {kReceiveDiagnosticResults, kPageCodeValid, page, byteOf(length, 1), byteOf(length, 0), 0},
        length);
}

void SCSICommand::initWriteBuffer(std::uint8_t mode, std::uint32_t length) {
    setCommand({kWriteBuffer, mode, 0, 0, 0, 0, byteOf(length, 2), byteOf(length, 1),
                byteOf(length, 0), 0},
               EnumDirection::OutWithSense);
    if (length > kMaxBufferLength) refuse();
}

void SCSICommand::initAtaPassthrough12DownloadMicrocode(std::uint8_t subcommand,
                                                        std::uint32_t count) {
    setCommand({kAtaPassThrough12, kPioOut, kBlocksOut, subcommand, byteOf(count, 0),
                byteOf(count, 1), 0, 0, 0, kDownloadMicrocode, 0, 0},
               EnumDirection::OutWithSense);
    if (count > kMaxBlocks) refuse();
}

void SCSICommand::initAtaPassthrough12IdentifyDevice() {
    setReadCommand({kAtaPassThrough12, kPioIn, kBlocksIn, 0, 1, 0, 0, 0, 0, kIdentifyDevice, 0, 0},
                   kBlockSize);
}

void SCSICommand::initRead(std::uint8_t feature, std::uint8_t command, EnumDirection direction) {
    command_ = Buffer(CommandBlock{kAtaPassThrough12, kPioIn, kBlocksIn, feature, 1, 0,
                                   kSmartLbaMid, kSmartLbaHigh, 0, command, 0, 0});
    direction_ = direction;
    prepare(readData_, kBlockSize);
    if (direction == EnumDirection::InWithSense) prepare(senseData_, kSenseLength);
}

void SCSICommand::setCommand(CommandBlock block, EnumDirection direction) {
    command_ = Buffer(block);
    direction_ = direction;
    prepare(senseData_, kSenseLength);
}

void SCSICommand::setReadCommand(CommandBlock block, std::uint32_t length) {
    setCommand(block, EnumDirection::InWithSense);
    prepare(readData_, length);
}

bool SCSICommand::setBlockCommand(std::uint8_t operation, std::uint32_t lba, std::uint32_t count,
                                  bool fua, EnumDirection direction) {
    setCommand({operation, flagIf(fua, kForceUnitAccess), byteOf(lba, 3), byteOf(lba, 2),
                byteOf(lba, 1), byteOf(lba, 0), 0, byteOf(count, 1), byteOf(count, 0), 0},
               direction);
    // With its count cut, the device would move fewer blocks and report success.
    if (count > kMaxBlocks) refuse();
    return !command_.empty();
}

// `data` may point into `buffer` itself, so the new bytes are made before the old ones go.
void SCSICommand::prepare(Buffer& buffer, std::uint32_t length, const std::uint8_t* data) {
    buffer = data ? Buffer(length, data) : Buffer(length);
    if (buffer.Size() != length) refuse();
}
