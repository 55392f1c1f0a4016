#pragma once

#include <cstddef>

#include "RaidModel/Interface/enclosure/pages/SESCodes.h"
#include "foundation/ByteView.h"
#include "foundation/Enums.h"

/// The header that the diagnostic pages share. Does not own its bytes.
class SESPage {
public:
    static constexpr std::size_t kPageCode = 0, kSecondarySubenclosures = 1, kPageLength = 2,
                                 kGenerationCode = 4, kHeaderSize = 8;

    /// The bytes up to and including the page length, which that length does not count.
    static constexpr std::size_t kUncounted = 4;
    static constexpr std::size_t kMaxSize = kUncounted + UINT16_MAX;

    explicit SESPage(ByteView bytes) : bytes_(bytes) {}

    bool is(EnumSESPageCodes code) const {
        return !bytes_.empty() && bytes_.u8(kPageCode) == codeOf(code);
    }

    std::size_t pageLength() const { return bytes_.be16(kPageLength); }
    std::uint32_t generationCode() const { return bytes_.be32(kGenerationCode); }

    /// The primary subenclosure included. Only the configuration and microcode pages tell.
    std::size_t subenclosureCount() const { return bytes_.u8(kSecondarySubenclosures) + 1u; }

    /// What follows the header, as far as it was both fetched and claimed by the page length.
    /// Pages arrive in buffers of a fixed size, whose padding must not be taken for descriptors.
    ByteView body() const { return bytes_.sub(0, kUncounted + pageLength()).sub(kHeaderSize); }

private:
    ByteView bytes_;
};
