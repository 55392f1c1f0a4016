#pragma once

#include <array>
#include <cstdint>
#include <string_view>

/// The header and the text of an ASCII Information page of vital product data, in the page's own
/// layout.
class VPDData {
public:
    static constexpr std::size_t kVendorSpecificSize = 68;

    VPDData() = default;
    VPDData(std::uint8_t deviceType, std::uint8_t qualifier, std::uint8_t pageCode,
            std::uint8_t reserved, std::uint8_t asciiLength, const char* text)
        : pageCode_(pageCode), reserved_(reserved), asciiLength_(asciiLength) {
        setDeviceType(deviceType);
        setDeviceTypeQual(qualifier);
        setVendorSpecific(text);
    }

    std::uint8_t getDeviceType() const { return peripheral_ & kTypeMask; }
    std::uint8_t getDeviceTypeQual() const { return peripheral_ >> kQualifierShift; }
    std::uint8_t getPageCode() const { return pageCode_; }
    std::uint8_t getReserved1() const { return reserved_; }
    std::uint8_t getPageLength() const { return pageLength_; }
    std::uint8_t getAsciiLength() const { return asciiLength_; }
    /// kVendorSpecificSize bytes, not terminated.
    const char* getVendorSpecific() const { return vendorSpecific_.data(); }

    void setDeviceType(std::uint8_t type) {
        peripheral_ = (peripheral_ & ~kTypeMask) | (type & kTypeMask);
    }
    void setDeviceTypeQual(std::uint8_t qualifier) {
        peripheral_ = qualifier << kQualifierShift | getDeviceType();
    }
    void setPageCode(std::uint8_t code) { pageCode_ = code; }
    void setReserved1(std::uint8_t value) { reserved_ = value; }
    void setPageLength(std::uint8_t length) { pageLength_ = length; }
    void setAsciiLength(std::uint8_t length) { asciiLength_ = length; }
    /// Overwrites the start of the area with as much of `text` as fits, without its NUL.
    void setVendorSpecific(const char* text) {
        if (text) std::string_view(text).copy(vendorSpecific_.data(), kVendorSpecificSize);
    }

private:
    static constexpr std::uint8_t kTypeMask = 0x1F;
    static constexpr int kQualifierShift = 5;

    std::uint8_t peripheral_ = 0;
    std::uint8_t pageCode_ = 0;
    std::uint8_t reserved_ = 0;
    std::uint8_t pageLength_ = 0;
    std::uint8_t asciiLength_ = 0;
    std::array<char, kVendorSpecificSize> vendorSpecific_{};
};

static_assert(sizeof(VPDData) == 73);
