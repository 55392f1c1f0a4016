// Taking pages in, and the identity that they give the enclosure.

#include <algorithm>
#include <span>
#include <string_view>

#include "RaidModel/Interface/controller/Adapter.h"
#include "RaidModel/Interface/enclosure/ses/SES2EnclosureDevice.h"

namespace {

// Some of one vendor's enclosures have their identity in places of their own.
constexpr std::string_view kSpecialVendor = "SUN";
constexpr std::string_view kModelsWithWWN[] = {"Storage J4500", "ST4500", "ST J4500"};
constexpr std::string_view kModelsWithSerialNumber[] = {"Storage J4200", "Storage J4400",
                                                        "StorageTek J4200", "StorageTek J4400"};
constexpr std::size_t kWWN0 = 0, kWWN1 = 4;  // in the enclosure descriptor's vendor-specific bytes
constexpr std::size_t kSerialNumber = 105, kSerialNumberWidth = 10;  // in the string-in page

bool isOneOf(std::span<const std::string_view> models, const PhysicalDevice& device) {
    return device.getVendor() == kSpecialVendor &&
           std::ranges::find(models, device.getModel()) != models.end();
}

/// Moves `page` into `stored` if it has this page code.
bool take(Buffer& page, EnumSESPageCodes code, Buffer& stored) {
    if (!SESPage(page.view()).is(code)) return false;
    stored = std::move(page);
    return true;
}

/// Whether the controller has another SES-2 enclosure for which `textOf` gives the same text.
bool hasTwin(const SES2EnclosureDevice& enclosure,
             const char* (SES2EnclosureDevice::*textOf)() const) {
    const std::string_view text = (enclosure.*textOf)();
    if (text.empty() || !enclosure.getAdapter()) return false;
    return std::ranges::any_of(
        enclosure.getAdapter()->descendants<SES2EnclosureDevice>(),
        [&](auto* other) { return other != &enclosure && (other->*textOf)() == text; });
}

}  // namespace

void SES2EnclosureDevice::setConfigurationPage(Buffer page) {
    if (!take(page, EnumSESPageCodes::Configuration, configurationPage_)) return;

    const SESConfigurationPage configuration(configurationPage_.view());
    vendor = configuration.vendor();
    model = configuration.product();
    if (isOneOf(kModelsWithWWN, *this)) {
        setWWN0(configuration.vendorSpecific().le32(kWWN0));
        setWWN1(configuration.vendorSpecific().le32(kWWN1));
    }
    enclosureLogicalID = identifierText(configuration.logicalID());
    configuration.appendTypes(configuration.subenclosureCount(), types_);
}

void SES2EnclosureDevice::setStatusPage(Buffer page) {
    take(page, EnumSESPageCodes::EnclosureStatus, statusPage_);
}

void SES2EnclosureDevice::setStatusPage2(Buffer page) {
    if (!take(page, EnumSESPageCodes::StringIn, stringInPage_)) return;
    if (isOneOf(kModelsWithSerialNumber, *this)) {
        serialNumber = stringInPage_.view().text(kSerialNumber, kSerialNumberWidth);
    }
}

void SES2EnclosureDevice::setElementDescriptorPage(Buffer page) {
    take(page, EnumSESPageCodes::ElementDescriptor, descriptorPage_);
}

void SES2EnclosureDevice::setDeviceElementStatusPage(Buffer page) {
    take(page, EnumSESPageCodes::AdditionalElementStatus, additionalStatusPage_);
}

void SES2EnclosureDevice::makeEnclosureKey() {
    // That vendor's enclosures may give each path a logical ID of its own, but have only one WWN.
    const bool knownByWWN = getVendor() == kSpecialVendor && isValidWWN(getWWN()) &&
                            !hasTwin(*this, &SES2EnclosureDevice::getEnclosureLogicalID) &&
                            hasTwin(*this, &SES2EnclosureDevice::getWWN);
    key_ = knownByWWN ? getWWN() : getEnclosureLogicalID();
}

bool SES2EnclosureDevice::isValidWWN(const char* wwn) {
    return std::string_view(wwn).find_first_not_of('0') != std::string_view::npos;
}
