#pragma once

// What a controller's phy entries and a drive's phy descriptors encode alike.

#include <cstddef>
#include <cstdint>

#include "RaidModel/Interface/enclosure/pages/SESIdentifier.h"
#include "RaidModel/Interface/sas/SASPhy.h"
#include "foundation/ByteView.h"
#include "foundation/FixedText.h"

/// The eight-byte SAS address at `offset`, as 16 upper-case hexadecimal digits.
inline ShortText sasAddressAt(ByteView bytes, std::size_t offset) {
    return identifierText(bytes.be64(offset)).view();
}

/// Each of the two bytes holds the programmed link rate above the hardware's.
inline void setRateLimits(SASPhy::Properties& phy, std::uint8_t minimum, std::uint8_t maximum) {
    phy.progMinPhyLinkRate = EnumSASProgrammedLinkRate{minimum >> 4};
    phy.progMaxPhyLinkRate = EnumSASProgrammedLinkRate{maximum >> 4};
    phy.hwMinPhyLinkRate = EnumSASHardwareLinkRate{minimum & 0x0F};
    phy.hwMaxPhyLinkRate = EnumSASHardwareLinkRate{maximum & 0x0F};
}
