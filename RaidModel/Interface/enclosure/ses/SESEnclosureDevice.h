#pragma once

#include <cstdint>
#include <vector>

#include "RaidModel/Interface/device/PhysicalDevice.h"
#include "RaidModel/Interface/enclosure/pages/SESConfigurationPage.h"
#include "RaidModel/Interface/enclosure/pages/SESSupportedPages.h"
#include "foundation/Buffer.h"

class SafteConfig;
class SafteStatus;

/// An SES enclosure that shows itself in SAF-TE form: as an "Enclosure" element with a SafteConfig
/// and a SafteStatus. It does no I/O; the controller family hands it each page once.
class SESEnclosureDevice : public PhysicalDevice {
public:
    static constexpr char kTypeName[] = "SESEnclosureDevice";
    static constexpr char kElementName[] = "Enclosure";

    SESEnclosureDevice();
    SESEnclosureDevice(Adapter* adapter, Channel* channel, std::uint32_t deviceID,
                       const char* vendor, const char* model, const char* serialNumber,
                       const char* firmwareLevel, EnumPhysicalDeviceState state,
                       const char* fruNumber);
    /// Copies the physical device only.
    SESEnclosureDevice(const SESEnclosureDevice& other);
    /// Rebuilds the physical device and its phys, and leaves the parser on the element's end. It
    /// keeps neither controller nor channel.
    SESEnclosureDevice(Adapter*, Channel*, SimpleXmlParser& parser);
    ~SESEnclosureDevice() override;

    bool isInstanceOf(const char* name) const override {
        return sameName(name, kTypeName) || PhysicalDevice::isInstanceOf(name);
    }
    const char* typeName() const override { return kTypeName; }
    const char* serializedName() const override { return kElementName; }
    void writeTo(Writer* writer) const override;
    virtual void build(SimpleXmlParser& parser);

    void setSupportedDiagnosticPages(Buffer page) { supported_ = SESSupportedPages(page.view()); }
    /// Only the primary subenclosure is looked at.
    void setConfigurationPage(Buffer page);
    /// After the configuration page, which says what the elements are.
    void setStatusPage(Buffer page);
    void setElementDescriptorPage(Buffer page) { descriptorPage_ = std::move(page); }

    /// Replaces all children by the two records that the status page translates to.
    void initSafteData();

    bool supportsDiagnosticPage(std::int32_t code) const { return supported_.lists(code); }
    bool supportsDiagnosticPage(EnumSESPageCodes code) const {
        return supported_.lists(codeOf(code));
    }
    bool isSAFTEDataValid() const { return safteDataValid; }
    bool isSESDataValid() const { return sesDataValid_; }

    const Buffer& getConfigurationPage() const { return configurationPage_; }
    const Buffer& getStatusPage() const { return statusPage_; }
    const std::vector<QRVX_SES_TYPE_DESCRIPTOR_HEADER>& getTypeDescriptorHeaders() const {
        return types_.headers;
    }
    /// Of the device slots, in page order.
    const std::vector<QRVX_SES_DEVICE_STATUS>& getDeviceStatus() const { return devices_; }

protected:
    bool safteDataValid = false;

private:
    std::vector<SESElementStatus>* listFor(SESElementType type);
    void translateInto(SafteConfig& config) const;
    void translateInto(SafteStatus& status) const;

    bool sesDataValid_ = false;
    Buffer configurationPage_;
    Buffer statusPage_;
    Buffer descriptorPage_;
    SESSupportedPages supported_;
    SESTypeList types_;
    std::vector<QRVX_SES_DEVICE_STATUS> devices_;
    std::vector<QRVX_SES_POWER_SUPPLY_STATUS> powerSupplies_;
    std::vector<QRVX_SES_FAN_STATUS> fans_;
    std::vector<QRVX_SES_TEMPERATURE_STATUS> tempSensors_;
    std::vector<QRVX_SES_DOOR_LOCK_STATUS> doorLocks_;
    std::vector<QRVX_SES_SPEAKER_STATUS> speakers_;
};
