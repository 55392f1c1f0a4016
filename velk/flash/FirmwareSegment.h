#pragma once

#include <cstdint>

#include "foundation/ByteView.h"
#include "foundation/Ret.h"

class CSMIReadNVSegment;
class FlashLog;

// The segment of a controller's flash that holds its firmware. Each byte of an image belongs at
// its own offset there, and those below `start` are left out. Both functions stop at the first
// piece that fails.

/// The most that one request carries.
constexpr std::uint32_t kFlashPieceSize = 0x10000;

/// A failure leaves the earlier pieces written: there is no way back.
Ret writeFirmware(int adapterID, ByteView image, std::uint32_t start, const FlashLog& log);

/// Reads the image back and compares every byte. A piece that comes back with another count of
/// bytes than asked for fails as a read would. `read` must have room for a whole piece.
Ret verifyFirmware(CSMIReadNVSegment& read, ByteView image, std::uint32_t start,
                   const FlashLog& log);
