#include "velk/enclosure/VelkEnclosure.h"

#include <string>

#include "transport/enclosures/ZyrSafteCommand.h"
#include "transport/scsi/ZyrInquiry.h"

Owned<VelkEnclosure> VelkEnclosure::build(VelkAdapter* adapter, Channel* channel,
                                          std::uint32_t deviceID, std::uint32_t lun,
                                          const _LDTree& path) {
    if (!isListed(adapter, channel, deviceID, lun)) return nullptr;
    const ZyrInquiry inquiry(adapter->getAdapterID(), path, ZyrInquiry::kNonDiskLength, lun);
    if (!inquiry.isCommandOK()) return nullptr;

    auto enclosure = makeBare(adapter, channel, deviceID, DeviceTexts(inquiry), path);
    if (enclosure && inquiry.speaksSafte()) enclosure->readSafteData();
    return enclosure;
}

void VelkEnclosure::readSafteData() {
    const ZyrSafteCommand records = readingRequest();
    if (!records.isCommandOK()) return;

    addChild(makeOwned<SafteConfig>(*records.getSafteConfig()).release());
    addChild(makeOwned<SafteStatus>(*records.getSafteStatus()).release());
    safteConfig = std::make_unique<SafteConfig>(*records.getSafteConfig());
    safteStatus = std::make_unique<SafteStatus>(*records.getSafteStatus());
    safteDataValid = safteConfig && safteStatus;
}

ZyrSafteCommand VelkEnclosure::readingRequest() const {
    return request(ZyrSafteCommand::kUsualDataSize, true);
}

ZyrSafteCommand VelkEnclosure::writingRequest(int dataSize) const {
    return request(dataSize, false);
}

ZyrSafteCommand VelkEnclosure::request(int dataSize, bool readNow) const {
    const std::string product = std::string(getVendor()) + getModel() + getFirmwareLevel();
    return ZyrSafteCommand(getAdapter()->getAdapterID(), getPath(), dataSize, readNow,
                           product.c_str());
}

std::optional<std::uint32_t> VelkEnclosure::takeSlotHash() const {
    ZyrSafteCommand slots = readingRequest();
    if (!slots.isCommandOK() || failed(slots.readSlotStatus())) return std::nullopt;
    return slots.getSlotHash();
}
