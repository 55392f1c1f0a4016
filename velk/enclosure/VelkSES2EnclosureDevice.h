#pragma once

#include "RaidModel/Interface/enclosure/ses/SES2EnclosureDevice.h"
#include "velk/enclosure/VelkEnclosureNode.h"

class ZyrSES2Command;

/// An SES-2 enclosure on a Velk controller. Without SES data each of its operations is a bad
/// parameter; a page that the enclosure does not take is a general failure.
class VelkSES2EnclosureDevice
    : public VelkEnclosureNode<VelkSES2EnclosureDevice, SES2EnclosureDevice> {
public:
    static constexpr char kTypeName[] = "VelkSES2EnclosureDevice";

    using SES2EnclosureDevice::build;
    /// Null if the controller has no record of the device or it does not answer. One whose pages
    /// cannot be read has no SES data. The caller adds it to `channel` and numbers it.
    static Owned<VelkSES2EnclosureDevice> build(VelkAdapter* adapter, Channel* channel,
                                                std::uint32_t deviceID, std::uint32_t lun,
                                                const _LDTree& path);

    using VelkEnclosureNode::VelkEnclosureNode;

    /// Switches the light of the enclosure itself.
    Ret identifyDevice(bool on) override;
    /// Addresses every alarm.
    Ret setAlarmState(EnumAlarmState state) override;

    // Not supported by an enclosure that does not list the page. A failed read is a bad parameter.

    Ret sendDownloadMicrocodeControlPage(std::uint8_t subenclosure, std::uint8_t mode,
                                         std::uint8_t bufferID, std::uint32_t bufferOffset,
                                         std::uint32_t imageLength, Buffer& piece) override;
    Ret getDownloadMicrocodeStatusPage(Buffer& page) override;

    /// Not for an enclosure that was made without a controller.
    ZyrSES2Command pageRequest() const;

private:
    void readPages();
    Ret checkDownloadSupport() const;
};
