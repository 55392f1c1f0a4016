#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "RaidModel/Interface/enclosure/pages/SESPage.h"

/// How far a subenclosure has got with a firmware download.
struct SESMicrocodeStatus {
    static constexpr std::uint8_t kIdle = 0x00, kStoring = 0x02, kFirstComplete = 0x10,
                                  kLastComplete = 0x12, kFirstError = 0x80, kLastError = 0x84,
                                  kNotRead = 0xFF;

    std::uint8_t code = kNotRead;
    std::uint8_t additional = kNotRead;

    /// Reported before a download, and by some enclosures during and after one too.
    bool isIdle() const { return code == kIdle; }
    bool isStoring() const { return code == kStoring; }
    bool isComplete() const { return code >= kFirstComplete && code <= kLastComplete; }
    bool isError() const { return code >= kFirstError && code <= kLastError; }
};

/// Diagnostic page 0x0E as received. Does not own its bytes.
class SESMicrocodeStatusPage : public SESPage {
public:
    using SESPage::SESPage;

    /// Nothing if no descriptor inside the page is that subenclosure's. A lone descriptor answers
    /// for any.
    std::optional<SESMicrocodeStatus> statusOf(std::int32_t subenclosure) const {
        const std::size_t count = subenclosureCount();
        for (std::size_t i = 0; i < count; ++i) {
            const ByteView descriptor = body().sub(i * kDescriptorSize);
            if (!descriptor.holds(0, kDescriptorSize)) break;
            if (count == 1 || descriptor.u8(kSubenclosure) == subenclosure) {
                return SESMicrocodeStatus{descriptor.u8(kStatus), descriptor.u8(kAdditional)};
            }
        }
        return std::nullopt;
    }

private:
    static constexpr std::size_t kDescriptorSize = 16, kSubenclosure = 1, kStatus = 2,
                                 kAdditional = 3;
};
