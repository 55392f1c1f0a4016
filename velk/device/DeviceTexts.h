#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "foundation/LDTree.h"

class ZyrInquiry;

/// The texts by which a device is known in the tree.
struct DeviceTexts {
    /// Hosts expect less of the product identification than its 16 characters.
    static constexpr std::size_t kModelLength = 14;

    DeviceTexts() = default;
    /// Takes vendor, model and firmware level as they stand, blanks included.
    explicit DeviceTexts(const ZyrInquiry& inquiry, std::size_t modelLength = kModelLength);

    /// Whether the device keeps its serial and FRU numbers in its standard inquiry data.
    bool hasInquiryNumbers() const { return keepsInquiryNumbers(vendor); }
    static bool keepsInquiryNumbers(std::string_view vendor) {
        return vendor.starts_with("KAVREL");
    }
    /// The serial number that the text of a unit serial number page gives, as the tree keeps it:
    /// trimmed, and for some makers cut to the label, beyond which their numbers run on.
    static std::string serialNumberFromPage(std::string_view vendor, std::string text);
    /// Removes what is not printable from both ends.
    static void trim(std::string& text);
    /// Asks such a device for the two numbers. They stay as they are if it does not answer.
    void readInquiryNumbers(int adapterID, const _LDTree& path, int lun);

    std::string vendor;
    std::string model;
    std::string firmwareLevel;
    std::string serialNumber = "none";
    std::string fruNumber = "none";
};
