#include <cstring>
#include <type_traits>

#include "RaidModel/Interface/device/PhysicalDevice.h"
#include "RaidModel/Interface/sas/SASPhy.h"
#include "RaidModel/Interface/xml/XmlFields.h"
#include "foundation/xml/SimpleXmlParser.h"

namespace {

/// A device's texts come from its firmware, so they are made ASCII on their way out.
class DeviceFieldWriter {
public:
    explicit DeviceFieldWriter(Writer* writer) : writer_(writer) {}

    void operator()(const char* name, const auto& value) const {
        FieldWriter{writer_}(name, value);
    }

    template <std::size_t kSize>
    void operator()(const char* name, FixedText<kSize>& text) const {
        char characters[kSize];
        std::memcpy(characters, text.c_str(), kSize);
        writer_->writeASCIIString(name, characters);
        text = characters;
    }

private:
    Writer* writer_;
};

}  // namespace

template <typename Device, typename Visitor>
void PhysicalDevice::forEachField(Device& device, Visitor visit) {
    constexpr bool kWriting = std::is_const_v<Device>;

    visit("deviceType", device.deviceType);
    visit("vendor", device.vendor);
    visit("model", device.model);
    visit("serialNumber", device.serialNumber);
    visit("firmwareLevel", device.firmwareLevel);
    visit("fruNumber", device.fruNumber);
    visit("state", device.state);
    visit("maxSpeed", device.enumeratedSetSpeed);
    visit("negotiatedSpeed", device.enumeratedNegotiatedSpeed);
    visit("wwn0", device.wwn0);
    visit("wwn1", device.wwn1);
    visit("wwn", device.wwn);
    visit("I_T_nexusLossTime", device.I_T_nexusLossTime);
    visit("I_T_nexusLossTimeChangeable", device.I_T_nexusLossTimeChangeable);
    visit("interfaceType", device.interfaceType);
    visit("sataPort", device.sataPort);
    if (kWriting) visit("sataMultiplierPort", device.sataMultiplierPort);
    visit("unsupportedDeviceReason", device.unsupportedDeviceReason);
}

void PhysicalDevice::writeTo(Writer* writer) const {
    RaidObject::writeTo(writer);
    forEachField(*this, DeviceFieldWriter(writer));
}

void PhysicalDevice::build() {
    initBaseAttributes();
    forEachField(*this, [](const char*, auto& field) { field = {}; });
    forEachField(*this, FieldReader(attributes));
}

void PhysicalDevice::prepareRebuild(Adapter* owner, Channel* bus,
                                    std::uint32_t expectedAttributes) {
    adapter = owner;
    channel = bus;
    attributes.setInitElements(expectedAttributes);
}

void PhysicalDevice::readDevice(SimpleXmlParser& parser, const std::function<void()>& onOtherItem) {
    // Not serializedName(): for some devices that depends on the attributes yet to be read.
    const char* element = parser.getTag() ? parser.getTag() : serializedName();
    readElement(parser, element, [&] {
        if (attributes.Exists("deviceID")) addr.setDeviceID(attributes.GetULong("deviceID"));
        if (parser.foundStartTag() && parser.tagIs(SASPhy::kTypeName)) {
            addChild(makeRebuilt<SASPhy>(parser).release());
        } else if (onOtherItem) {
            onOtherItem();
        }
    });
    build();
}
