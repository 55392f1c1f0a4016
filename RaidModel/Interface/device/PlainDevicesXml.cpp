// The rebuild of the devices that add nothing to PhysicalDevice.

#include "RaidModel/Interface/device/CDROMDrive.h"
#include "RaidModel/Interface/device/OtherDevice.h"
#include "RaidModel/Interface/device/TapeDrive.h"

namespace {

constexpr std::uint32_t kExpectedAttributes = 35;

}  // namespace

CDROMDrive::CDROMDrive(Adapter* adapter, Channel* channel, SimpleXmlParser& parser) : CDROMDrive() {
    const auto scope =
        traceScope("CDROMDrive::CDROMDrive(Adapter *, Channel *, SimpleXmlParser &)");
    prepareRebuild(adapter, channel, kExpectedAttributes);
    build(parser);
}

TapeDrive::TapeDrive(Adapter* adapter, Channel* channel, SimpleXmlParser& parser) : TapeDrive() {
    const auto scope = traceScope("TapeDrive::TapeDrive(Adapter *, Channel *, SimpleXmlParser &)");
    prepareRebuild(adapter, channel, kExpectedAttributes);
    build(parser);
}

OtherDevice::OtherDevice(Adapter* adapter, Channel* channel, SimpleXmlParser& parser)
    : OtherDevice() {
    const auto scope =
        traceScope("OtherDevice::OtherDevice(Adapter *, Channel *, SimpleXmlParser &)");
    prepareRebuild(adapter, channel, kExpectedAttributes);
    build(parser);
}
