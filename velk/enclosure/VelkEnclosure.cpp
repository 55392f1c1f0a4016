#include "velk/enclosure/VelkEnclosure.h"

#include <string>

#include "transport/enclosures/ZyrSafteCommand.h"
#include "transport/scsi/ZyrInquiry.h"
#include "velk/enclosure/EnclosureRound.h"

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
    const std::unique_ptr<ZyrSafteCommand> records = readRecords();
    if (!records->isCommandOK()) return;

    addChild(makeOwned<SafteConfig>(*records->getSafteConfig()).release());
    addChild(makeOwned<SafteStatus>(*records->getSafteStatus()).release());
    safteConfig = std::make_unique<SafteConfig>(*records->getSafteConfig());
    safteStatus = std::make_unique<SafteStatus>(*records->getSafteStatus());
    safteDataValid = safteConfig && safteStatus;
}

std::unique_ptr<ZyrSafteCommand> VelkEnclosure::readRecords() const {
    return std::make_unique<ZyrSafteCommand>(getAdapter()->getAdapterID(), getPath(),
                                             ZyrSafteCommand::kUsualDataSize, true,
                                             productText().c_str());
}

ZyrSafteCommand VelkEnclosure::writingRequest(int dataSize) const {
    return ZyrSafteCommand(getAdapter()->getAdapterID(), getPath(), dataSize, false,
                           productText().c_str());
}

std::string VelkEnclosure::productText() const {
    return std::string(getVendor()) + getModel() + getFirmwareLevel();
}

std::optional<std::uint32_t> VelkEnclosure::takeSlotHash(EnclosureRound& round) const {
    const ZyrSafteCommand* slots = round.safteSlots(*this);
    if (!slots) return std::nullopt;
    return slots->getSlotHash();
}
