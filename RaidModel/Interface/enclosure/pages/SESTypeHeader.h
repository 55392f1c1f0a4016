#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "RaidModel/Interface/enclosure/pages/SESElementStatus.h"
#include "RaidModel/Interface/enclosure/pages/SESPage.h"

/// A run of elements of one type, as the configuration page announces it.
struct QRVX_SES_TYPE_DESCRIPTOR_HEADER {
    std::uint8_t elementType;
    std::uint8_t possibleElements;
    std::uint8_t subenclosureID;
    std::uint8_t textLength;

    SESElementType type() const { return static_cast<SESElementType>(elementType); }

    /// The run's bytes in a status or control page: the overall element, then each single one.
    std::size_t runSize() const { return (possibleElements + 1u) * SESElementStatus::kSize; }
};

static_assert(sizeof(QRVX_SES_TYPE_DESCRIPTOR_HEADER) == 4);

using SESTypeHeaders = std::span<const QRVX_SES_TYPE_DESCRIPTOR_HEADER>;

/// The size of a status or control page with these runs.
inline std::size_t elementPageSize(SESTypeHeaders headers) {
    std::size_t size = SESPage::kHeaderSize;
    for (const auto& header : headers) size += header.runSize();
    return size;
}

/// Calls `visit(type, offset)` for every single element, in page order. The offset is the
/// element's in the status page and in the control page alike.
template <typename Visit>
void forEachElement(SESTypeHeaders headers, Visit visit) {
    std::size_t run = SESPage::kHeaderSize;
    for (const auto& header : headers) {
        for (std::size_t i = 1; i <= header.possibleElements; ++i) {
            visit(header.type(), run + i * SESElementStatus::kSize);
        }
        run += header.runSize();
    }
}
