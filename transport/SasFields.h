#pragma once

// What a controller's phy entries and a drive's phy descriptors encode alike.

#include <cstddef>
#include <cstdint>

#include "RaidModel/Interface/sas/SASPhy.h"
#include "foundation/ByteView.h"
#include "foundation/FixedText.h"

/// The eight-byte SAS address at `offset`, as 16 upper-case hexadecimal digits.
inline ShortText sasAddressAt(ByteView bytes, std::size_t offset) {
    char digits[16];
    std::uint64_t address = bytes.be64(offset);
    for (std::size_t i = sizeof digits; i-- > 0; address >>= 4) {
        digits[i] = "0123456789ABCDEF"[address & 0x0F];
    }
    return std::string_view(digits, sizeof digits);
}

/// Each of the two bytes holds the programmed link rate above the hardware's.
inline void setRateLimits(SASPhy::Properties& phy, std::uint8_t minimum, std::uint8_t maximum) {
    phy.progMinPhyLinkRate = EnumSASProgrammedLinkRate{minimum >> 4};
    phy.progMaxPhyLinkRate = EnumSASProgrammedLinkRate{maximum >> 4};
    phy.hwMinPhyLinkRate = EnumSASHardwareLinkRate{minimum & 0x0F};
    phy.hwMaxPhyLinkRate = EnumSASHardwareLinkRate{maximum & 0x0F};
}
