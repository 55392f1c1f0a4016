#include "RaidModel/Interface/device/PhysicalDevice.h"

#include <cstdio>
#include <tuple>

#include "RaidModel/Interface/channel/Channel.h"
#include "RaidModel/Interface/sas/SASPhy.h"

auto PhysicalDevice::comparedFields(auto& device) {
    return std::tie(device.adapter, device.channel, device.deviceType, device.state, device.vendor,
                    device.model, device.serialNumber, device.firmwareLevel, device.fruNumber);
}

// The device ID stays unset, and out of the document, until the builder or a rebuild gives one.
PhysicalDevice::PhysicalDevice() {
    const auto scope = traceScope("PhysicalDevice::PhysicalDevice()");
}

PhysicalDevice::PhysicalDevice(Adapter* adapter, Channel* channel, std::uint32_t deviceID,
                               EnumPhysicalDeviceType deviceType, const char* vendor,
                               const char* model, const char* serialNumber,
                               const char* firmwareLevel, EnumPhysicalDeviceState state,
                               const char* fruNumber)
    : adapter(adapter),
      channel(channel),
      deviceType(deviceType),
      vendor(vendor),
      model(model),
      serialNumber(serialNumber),
      firmwareLevel(firmwareLevel),
      state(state),
      fruNumber(fruNumber) {
    const auto scope = traceScope("PhysicalDevice::PhysicalDevice(Adapter *, ...)");
    addr.setDeviceID(deviceID);
    if (channel) interfaceType = channel->getChannelType();
}

PhysicalDevice::PhysicalDevice(const PhysicalDevice& other, EnumPhysicalDeviceType deviceType,
                               EnumPhysicalDeviceState state)
    : PhysicalDevice(other.adapter, other.channel, other.getDeviceID(), deviceType,
                     other.getVendor(), other.getModel(), other.getSerialNumber(),
                     other.getFirmwareLevel(), state, other.getFruNumber()) {}

PhysicalDevice::PhysicalDevice(const PhysicalDevice& other)
    : RaidObject(),
      setSpeed(other.setSpeed),
      negotiatedSpeed(other.negotiatedSpeed),
      enumeratedSetSpeed(other.enumeratedSetSpeed),
      enumeratedNegotiatedSpeed(other.enumeratedNegotiatedSpeed),
      unsupportedDeviceReason(other.unsupportedDeviceReason) {
    const auto scope = traceScope("PhysicalDevice::PhysicalDevice(const PhysicalDevice &)");
    *this = other;
}

PhysicalDevice& PhysicalDevice::operator=(const PhysicalDevice& other) {
    addr.setDeviceID(other.getDeviceID());
    comparedFields(*this) = comparedFields(other);
    setWWN0(other.wwn0);
    setWWN1(other.wwn1);
    I_T_nexusLossTime = other.I_T_nexusLossTime;
    I_T_nexusLossTimeChangeable = other.I_T_nexusLossTimeChangeable;
    interfaceType = other.interfaceType;
    return *this;
}

PhysicalDevice::~PhysicalDevice() {
    const auto scope = traceScope("PhysicalDevice::~PhysicalDevice()");
}

bool PhysicalDevice::operator==(const PhysicalDevice& other) const {
    return getDeviceID() == other.getDeviceID() && comparedFields(*this) == comparedFields(other);
}

void PhysicalDevice::descendantAdded(RaidObject* added) {
    RaidObject::descendantAdded(added);
    added->editAddr().setDeviceID(getDeviceID());
    fileIn(sasPhys, added);
}

void PhysicalDevice::setWWN0(std::uint32_t low) {
    wwn0 = low;
    updateWWN();
}

void PhysicalDevice::setWWN1(std::uint32_t high) {
    wwn1 = high;
    updateWWN();
}

void PhysicalDevice::updateWWN() {
    char digits[sizeof wwn];
    std::snprintf(digits, sizeof digits, "%08X%08X", __builtin_bswap32(wwn0),
                  __builtin_bswap32(wwn1));
    wwn = digits;
}
