#include "velk/flash/FirmwareSegment.h"

#include <algorithm>

#include "transport/csmi/CSMIReadNVSegment.h"
#include "transport/csmi/CSMIWriteNVSegment.h"
#include "velk/changes/Refusal.h"
#include "velk/flash/FlashLog.h"

namespace {

constexpr std::uint32_t kFirmwareSegment = 0x90000000;

}  // namespace

Ret writeFirmware(int adapterID, ByteView image, std::uint32_t start, const FlashLog& log) {
    CSMIWriteNVSegment write(adapterID, kFlashPieceSize);
    for (std::uint32_t offset = start; offset < image.size(); offset += kFlashPieceSize) {
        const ByteView piece = image.sub(offset, kFlashPieceSize);
        write.send(kFirmwareSegment, offset, piece.size(), piece.data());
        if (!write.isCommandOK()) {
            log.step("Write command failed");
            return badParameter(Refusal::FlashWriteFailed, write.getRet());
        }
    }
    return Ret();
}

Ret verifyFirmware(CSMIReadNVSegment& read, ByteView image, std::uint32_t start,
                   const FlashLog& log) {
    log.line("VelkAdapter::Starting verifyControllerFirmware by reading image from controller");
    for (std::uint32_t offset = start; offset < image.size(); offset += kFlashPieceSize) {
        const ByteView piece = image.sub(offset, kFlashPieceSize);
        read.send(kFirmwareSegment, offset, piece.size());
        if (!read.isCommandOK()) {
            log.line("VelkAdapter::verifyControllerFirmware, %s",
                     piece.size() == kFlashPieceSize ? "read failure  " : "read command failure");
            return badParameter(Refusal::FlashReadFailed, read.getRet());
        }
        // Past what it read, the reply holds whatever the buffer held: zeros that may match.
        if (read.getBytesRead() != piece.size()) {
            log.line("VelkAdapter::verifyControllerFirmware, read %u of %u bytes at offset %u",
                     read.getBytesRead(), static_cast<std::uint32_t>(piece.size()), offset);
            return badParameter(Refusal::FlashReadFailed, read.getRet());
        }
        if (!std::ranges::equal(piece, read.getData().sub(0, piece.size()))) {
            log.line("VelkAdapter::Verifiy BIOS image with UFI failed, failure at offset %u",
                     offset);
            return badParameter(Refusal::FlashDiffers);
        }
    }
    return Ret();
}
