#pragma once

#include <optional>

#include "RaidModel/Interface/enclosure/ses/SESEnclosureDevice.h"
#include "velk/enclosure/VelkEnclosureNode.h"

class EnclosureRound;
class ZyrSESCommand;

/// An SES enclosure on a Velk controller, shown in SAF-TE form. The controller build makes none.
class VelkSESEnclosureDevice
    : public VelkEnclosureNode<VelkSESEnclosureDevice, SESEnclosureDevice> {
public:
    static constexpr char kTypeName[] = "VelkSESEnclosureDevice";

    using SESEnclosureDevice::build;
    /// Null if the device of `record` does not answer or has no enclosure services. One whose pages
    /// cannot be read has no SES data. The caller adds it to `channel`.
    static Owned<VelkSESEnclosureDevice> build(const ZyrDeviceDef* record, VelkAdapter* adapter,
                                               Channel* channel, const _LDTree& channelPath);

    using VelkEnclosureNode::VelkEnclosureNode;

    /// Not for an enclosure that was made without a controller.
    ZyrSESCommand pageRequest() const;
    /// Of the slots as the build found them: nothing is sent. Nothing without SES data.
    std::optional<std::uint32_t> takeSlotHash(EnclosureRound&) const;

private:
    void readPages();
};
