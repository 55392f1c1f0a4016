#pragma once

#include <bitset>
#include <cstddef>
#include <cstdint>

#include "RaidModel/Interface/enclosure/pages/SESPage.h"

/// The diagnostic pages that an enclosure lists in its page 0x00.
class SESSupportedPages {
public:
    SESSupportedPages() = default;

    /// Any other page lists nothing.
    explicit SESSupportedPages(ByteView bytes) {
        const SESPage page(bytes);
        const ByteView codes = bytes.sub(SESPage::kUncounted);
        if (!page.is(EnumSESPageCodes::SupportedPages) || codes.empty()) return;
        for (std::size_t i = 0; i < page.pageLength(); ++i) listed_[codes.u8(i)] = true;
    }

    bool lists(std::int32_t code) const { return code >= 0 && code < kCodes && listed_[code]; }

private:
    static constexpr std::int32_t kCodes = 256;
    std::bitset<kCodes> listed_;
};
