#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "RaidModel/Interface/enclosure/pages/SESTypeHeader.h"

/// The element types of an enclosure, in page order.
struct SESTypeList {
    std::vector<QRVX_SES_TYPE_DESCRIPTOR_HEADER> headers;
    std::vector<std::string> texts;  ///< Only of the headers that have one.
};

/// Diagnostic page 0x01. The identity is that of the primary subenclosure. Does not own its bytes.
class SESConfigurationPage : public SESPage {
public:
    explicit SESConfigurationPage(ByteView bytes)
        : SESPage(bytes), descriptors_(bytes.sub(kHeaderSize)) {}

    std::uint64_t logicalID() const;

    // Both without their trailing blanks.
    std::string_view vendor() const;
    std::string_view product() const;

    /// The bytes after the standard fields.
    ByteView vendorSpecific() const;

    /// The number of type descriptor headers of the primary subenclosure.
    std::size_t primaryTypeCount() const;

    /// Appends the types that follow the first `subenclosures` enclosure descriptors.
    void appendTypes(std::size_t subenclosures, SESTypeList& types) const;

private:
    ByteView descriptors_;
};
