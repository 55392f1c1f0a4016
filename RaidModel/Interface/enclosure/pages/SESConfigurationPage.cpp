#include "RaidModel/Interface/enclosure/pages/SESConfigurationPage.h"

namespace {

// An enclosure descriptor
constexpr std::size_t kTypeCount = 2, kDescriptorLength = 3, kLogicalID = 4, kVendor = 12,
                      kProduct = 20, kVendorSpecific = 40;
constexpr std::size_t kVendorWidth = 8, kProductWidth = 16;

std::string_view withoutTrailingBlanks(std::string_view text) {
    while (text.ends_with(' ')) text.remove_suffix(1);
    return text;
}

}  // namespace

std::uint64_t SESConfigurationPage::logicalID() const { return descriptors_.be64(kLogicalID); }

std::string_view SESConfigurationPage::vendor() const {
    return withoutTrailingBlanks(descriptors_.text(kVendor, kVendorWidth));
}

std::string_view SESConfigurationPage::product() const {
    return withoutTrailingBlanks(descriptors_.text(kProduct, kProductWidth));
}

ByteView SESConfigurationPage::vendorSpecific() const { return descriptors_.sub(kVendorSpecific); }

std::size_t SESConfigurationPage::primaryTypeCount() const { return descriptors_.u8(kTypeCount); }

void SESConfigurationPage::appendTypes(std::size_t subenclosures, SESTypeList& types) const {
    ByteView rest = descriptors_;
    std::size_t count = 0;
    for (std::size_t i = 0; i < subenclosures; ++i) {
        count += rest.u8(kTypeCount);
        rest = rest.sub(kUncounted + rest.u8(kDescriptorLength));
    }

    QRVX_SES_TYPE_DESCRIPTOR_HEADER header{};
    ByteView texts = rest.sub(count * sizeof header);
    for (std::size_t i = 0; i < count; ++i) {
        rest.sub(i * sizeof header).copyTo(&header, sizeof header);
        types.headers.push_back(header);
        if (header.textLength != 0) types.texts.emplace_back(texts.text(0, header.textLength));
        texts = texts.sub(header.textLength);
    }
}
