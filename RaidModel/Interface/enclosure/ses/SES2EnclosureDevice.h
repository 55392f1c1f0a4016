#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "RaidModel/Interface/device/PhysicalDevice.h"
#include "RaidModel/Interface/enclosure/ItemNumbering.h"
#include "RaidModel/Interface/enclosure/pages/SESConfigurationPage.h"
#include "RaidModel/Interface/enclosure/pages/SESIdentifier.h"
#include "RaidModel/Interface/enclosure/pages/SESSupportedPages.h"
#include "RaidModel/Interface/enclosure/ses/SlotFinder.h"
#include "foundation/Buffer.h"

class SESArrayDevice;
class SESArrayDeviceSAS;
class SESControlElement;
class SESDevice;
class SESDeviceSAS;
class SESElement;

/// An SES-2 enclosure, with one child for each of its elements.
///
/// It does no I/O. The controller family hands it each page once and then calls initSESData();
/// pages leave through the virtual operations that the family overrides.
class SES2EnclosureDevice : public PhysicalDevice {
public:
    static constexpr char kTypeName[] = "SES2EnclosureDevice";
    static constexpr char kElementName[] = "SESEnclosureDevice";

    SES2EnclosureDevice();
    SES2EnclosureDevice(Adapter* adapter, Channel* channel, std::uint32_t deviceID,
                        const char* vendor, const char* model, const char* serialNumber,
                        const char* firmwareLevel, EnumPhysicalDeviceState state,
                        const char* fruNumber);
    /// Copies the physical device only.
    SES2EnclosureDevice(const SES2EnclosureDevice& other);
    /// Rebuilds the enclosure and its elements, but not its pages, and leaves the parser on the
    /// element's end. It keeps neither controller nor channel.
    SES2EnclosureDevice(Adapter*, Channel*, SimpleXmlParser& parser);
    ~SES2EnclosureDevice() override;

    bool isInstanceOf(const char* name) const override {
        return sameName(name, kTypeName) || PhysicalDevice::isInstanceOf(name);
    }
    const char* typeName() const override { return kTypeName; }
    const char* serializedName() const override { return kElementName; }
    void writeTo(Writer* writer) const override;
    virtual void build(SimpleXmlParser& parser);

    /// Every child takes the next item ID.
    void addChild(RaidObject* child) override;
    void addChild(RaidObject* child, std::uint32_t index) override;
    void descendantAdded(RaidObject* descendant) override;

    // Pages. One with the wrong page code is ignored, except that it supports nothing as page 0x00.

    void setSupportedDiagnosticPages(Buffer page) { supported_ = SESSupportedPages(page.view()); }
    /// Also replaces the vendor and the model, and for some models the WWN.
    void setConfigurationPage(Buffer page);
    void setStatusPage(Buffer page);
    /// The string-in page, from which some models get their serial number.
    void setStatusPage2(Buffer page);
    void setElementDescriptorPage(Buffer page);
    /// The additional element status page.
    void setDeviceElementStatusPage(Buffer page);

    /// Builds the elements from the pages. Without a status page, or when memory runs out, the SES
    /// data stays invalid.
    void initSESData();
    bool isSESDataValid() const { return sesDataValid_; }

    bool supportsDiagnosticPage(std::int32_t code) const { return supported_.lists(code); }
    bool supportsDiagnosticPage(EnumSESPageCodes code) const {
        return supported_.lists(codeOf(code));
    }
    const Buffer& getConfigurationPage() const { return configurationPage_; }
    const Buffer& getStatusPage() const { return statusPage_; }
    const Buffer& getStatusPage2() const { return stringInPage_; }
    std::int32_t getNumberOfElementTypesSupported() const { return types_.headers.size(); }
    const std::vector<QRVX_SES_TYPE_DESCRIPTOR_HEADER>& getTypeDescriptorHeaders() const {
        return types_.headers;
    }

    // Elements, in order of arrival; null past the end.

    SESElement* getSESElement(std::uint32_t i) const { return entryAt(elements_, i); }
    /// Those that are not slots.
    SESElement* getOtherSESElement(std::uint32_t i) const { return entryAt(otherElements_, i); }
    SESDevice* getSESDevice(std::uint32_t i) const { return entryAt(devices_, i); }
    SESArrayDevice* getSESArrayDevice(std::uint32_t i) const { return entryAt(arrayDevices_, i); }
    SESDeviceSAS* getSESDeviceSAS(std::uint32_t i) const { return entryAt(sasDevices_, i); }
    SESArrayDeviceSAS* getSESArrayDeviceSAS(std::uint32_t i) const {
        return entryAt(sasArrayDevices_, i);
    }

    // Sensors. The status of one that is not there is Unknown.

    std::uint16_t getFanCount() const;
    std::uint16_t getPowerSupplyCount() const;
    std::uint16_t getTempSensorCount() const;
    SESStatusCode getFanStatus(std::uint16_t n) const;
    SESStatusCode getPowerSupplyStatus(std::uint16_t n) const;
    SESStatusCode getTempSensorStatus(std::uint16_t n) const;
    /// Whether any sensor is past a threshold, or is anything but OK.
    bool isTempOutOfRange() const;
    /// That of the last sensor with a reading, or MAX_LONG.
    std::int32_t getCelciusTemperature() const;

    // Identity

    const char* getEnclosureLogicalID() const { return enclosureLogicalID.c_str(); }
    /// Chooses the text by which this enclosure is known over all paths to it.
    void makeEnclosureKey();
    const char* getEnclosureKey() const { return key_.c_str(); }
    static bool isValidWWN(const char* wwn);

    // Slots. A drive is in the slot that reports the SAS address of one of its phys, and in the
    // last of several that do. An address of zeros is none.

    /// Counted among all elements of each kind, as a control page has them.
    struct SlotPositions {
        std::uint32_t device = MAX_LONG;
        std::uint32_t arrayDevice = MAX_LONG;
    };

    /// Chooses, once, where slot numbers come from.
    void determineSlotIDMethod();
    void setEnclosureID(std::uint32_t id) { enclosureID = id; }
    /// Gives each of the controller's drives that is in a slot here that slot's number, and `id` as
    /// its enclosure's.
    void setHardDriveLocationMap(std::uint32_t id);
    /// Finds none without SES data.
    SlotPositions findSlots(const PhysicalDevice& drive) const;
    /// The position of the drive's slot among the SAS slots of that kind, or MAX_LONG.
    std::uint32_t getDeviceIndexForDrive(const PhysicalDevice* drive) const;
    std::uint32_t getArrayDeviceIndexForDrive(const PhysicalDevice* drive) const;

    // Control. Each sends one page through sendDiagnosticPage() and passes its answer on. An
    // element that this enclosure's configuration does not have is a bad parameter.

    /// Addresses the first alarm of the last run of alarms.
    virtual Ret setAlarmState(EnumAlarmState state);
    /// Any element with the same address will do.
    virtual Ret blinkElement(bool on, SESElement& element);
    Ret setElementControlBytes(const SESElement* element, std::uint8_t b0, std::uint8_t b1,
                               std::uint8_t b2, std::uint8_t b3);
    /// For the enclosure element; not supported without one.
    Ret setControlBytes(std::uint8_t b0, std::uint8_t b1, std::uint8_t b2, std::uint8_t b3);

    // Firmware. A download blocks until the enclosure has stored each image, for up to ten minutes
    // each. Ret::kMoreInfo has the enclosure's status, if that is the cause, as its unsigned value.

    /// Chooses the routine by the model.
    Ret upgradeFirmware(const char* path, bool) override;
    /// Sends a raw image of less than 1 MiB.
    Ret flashTovanel(const char* path, bool);
    /// Sends the images of a target flash image file. A failure leaves those before it flashed.
    Ret flashRavoJBOD(const char* path, bool);
    /// Both are 0xFF after a failure.
    virtual Ret getDownloadMicrocodeStatus(std::int32_t subenclosure, std::uint8_t& status,
                                           std::uint8_t& additionalStatus);

    // What a controller family supplies

    /// Called with true before each image, and with false after one that succeeded.
    virtual Ret quiesceForDownload(bool /*starting*/) { return Ret(); }
    virtual Ret sendDownloadMicrocodeControlPage(std::uint8_t /*subenclosure*/,
                                                 std::uint8_t /*mode*/, std::uint8_t /*bufferID*/,
                                                 std::uint32_t /*bufferOffset*/,
                                                 std::uint32_t /*imageLength*/, Buffer& /*piece*/) {
        return notSupported();
    }
    virtual Ret getDownloadMicrocodeStatusPage(Buffer& /*page*/) { return notSupported(); }
    virtual Ret sendDiagnosticPage(EnumSESPageCodes, const std::uint8_t* /*page*/,
                                   std::uint32_t /*length*/) {
        return notSupported();
    }

protected:
    std::uint32_t enclosureID = MAX_LONG;
    SESIdentifier enclosureLogicalID;

private:
    enum class SlotIDMethod { Undetermined, BayNumber, Descriptor, Ordinal };

    /// In child order.
    std::vector<SESElement*> elementsOf(SESElementType type) const;
    SESStatusCode statusOf(SESElementType type, std::size_t n) const;

    void indexSlots();

    /// The place in a control page of the child that `isWanted` picks among those of a type.
    std::optional<std::size_t> controlOffset(
        SESElementType type, const std::function<bool(const SESElement*)>& isWanted) const;
    Ret sendControl(std::optional<std::size_t> offset,
                    const std::function<void(SESControlElement)>& fill);

    // A page that was not taken is empty.
    Buffer configurationPage_;
    Buffer statusPage_;
    Buffer stringInPage_;
    Buffer descriptorPage_;
    Buffer additionalStatusPage_;
    SESSupportedPages supported_;
    SESTypeList types_;
    bool sesDataValid_ = false;

    std::vector<SESElement*> elements_;
    std::vector<SESElement*> otherElements_;
    std::vector<SESDevice*> devices_;
    std::vector<SESArrayDevice*> arrayDevices_;
    std::vector<SESDeviceSAS*> sasDevices_;
    std::vector<SESArrayDeviceSAS*> sasArrayDevices_;
    ItemNumbering numbering_;

    SlotFinder deviceFinder_;
    SlotFinder arrayDeviceFinder_;
    SlotIDMethod slotIDMethod_ = SlotIDMethod::Undetermined;
    SESIdentifier key_;
};
