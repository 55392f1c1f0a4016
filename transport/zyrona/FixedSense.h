#pragma once

#include <cstddef>
#include <cstdint>

#include "foundation/ByteView.h"

/// SCSI sense data in fixed format. Does not own its bytes.
class FixedSense {
public:
    explicit FixedSense(ByteView bytes) : bytes_(bytes) {}

    std::uint8_t responseCode() const { return bytes_.u8(kResponseCode) & kResponseCodeMask; }
    std::uint8_t key() const { return bytes_.u8(kKey) & kKeyMask; }
    std::uint8_t asc() const { return bytes_.u8(kAsc); }
    std::uint8_t ascq() const { return bytes_.u8(kAscq); }

private:
    static constexpr std::size_t kResponseCode = 0, kKey = 2, kAsc = 12, kAscq = 13;
    static constexpr std::uint8_t kResponseCodeMask = 0x7F, kKeyMask = 0x0F;

    ByteView bytes_;
};
