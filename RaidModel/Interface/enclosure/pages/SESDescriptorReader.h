#pragma once

#include <cstddef>
#include <string_view>

#include "RaidModel/Interface/enclosure/pages/SESPage.h"

/// Hands out the texts of the element descriptor page (0x07) in order. Does not own its bytes.
class SESDescriptorReader {
public:
    explicit SESDescriptorReader(ByteView page) : page_(page) {}

    /// Empty once the page has ended.
    std::string_view next() {
        if (position_ > SESPage(page_).pageLength()) return {};
        const ByteView descriptor = page_.sub(position_);
        const std::size_t length = descriptor.be16(kTextLength);
        position_ += kText + length;
        return descriptor.text(kText, length);
    }

private:
    static constexpr std::size_t kTextLength = 2, kText = 4;

    ByteView page_;
    std::size_t position_ = SESPage::kHeaderSize;
};
