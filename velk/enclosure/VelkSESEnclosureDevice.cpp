#include "velk/enclosure/VelkSESEnclosureDevice.h"

#include "foundation/LDPathUtils.h"
#include "transport/scsi/ZyrInquiry.h"
#include "velk/enclosure/SESPageReads.h"

Owned<VelkSESEnclosureDevice> VelkSESEnclosureDevice::build(const ZyrDeviceDef* record,
                                                            VelkAdapter* adapter, Channel* channel,
                                                            const _LDTree& channelPath) {
    if (!record || !adapter || !channel) return nullptr;
    const int deviceID = record->getSD_Device();
    const auto path = LDPathUtils::concat(channelPath, {static_cast<std::uint8_t>(deviceID)});
    if (!path) return nullptr;
    const ZyrInquiry inquiry(adapter->getAdapterID(), *path, ZyrInquiry::kNonDiskLength,
                             record->getSD_LUN());
    if (!inquiry.isCommandOK() || !inquiry.hasEnclosureServices()) return nullptr;

    auto enclosure = makeBare(adapter, channel, deviceID, DeviceTexts(inquiry), *path);
    if (enclosure) enclosure->readPages();
    return enclosure;
}

void VelkSESEnclosureDevice::readPages() {
    ZyrSESCommand request = pageRequest();
    if (!readSupportedPages(request, *this) || !listsConfigurationAndStatus(*this)) return;
    readConfigurationAndStatus(request, *this);
    initSafteData();
}

ZyrSESCommand VelkSESEnclosureDevice::pageRequest() const {
    return ZyrSESCommand(getAdapter()->getAdapterID(), getPath(), ZyrSESCommand::kUsualDataSize,
                         false);
}

std::optional<std::uint32_t> VelkSESEnclosureDevice::takeSlotHash(EnclosureRound&) const {
    constexpr std::uint32_t kMultiplier = 101;
    if (!isSESDataValid()) return std::nullopt;
    std::uint32_t hash = 0;
    for (const auto& slot : getDeviceStatus()) hash = hash * kMultiplier + codeOf(slot.code());
    return hash;
}
