/*
 * Builds CD-ROM, tape and other devices from the controller's record and an inquiry sent to the
 * device itself. build() gives up with null if either source fails, so no object is constructed
 * from half the data. Once the object exists, takeLink() adds speeds and port from the same
 * record.
 */
#include "velk/device/VelkPlainDevice.h"

#include <type_traits>

#include "RaidModel/Interface/channel/Channel.h"
#include "transport/scsi/ZyrInquiry.h"
#include "velk/controller/VelkAdapter.h"
#include "velk/device/VelkCDROMDrive.h"
#include "velk/device/VelkHardDrive.h"
#include "velk/device/VelkOtherDevice.h"
#include "velk/device/VelkTapeDrive.h"

template <typename Self, typename Base>
Owned<Self> VelkPlainDevice<Self, Base>::build(VelkAdapter* adapter, Channel* channel,
                                               std::uint32_t deviceID, std::uint32_t lun,
                                               const _LDTree& path) {
    ZyrDeviceDef record;
    if (!adapter->getDeviceDef(channel->getChannelID(), deviceID, lun, record)) return nullptr;
    const ZyrInquiry inquiry(adapter->getAdapterID(), path, ZyrInquiry::kNonDiskLength, lun);
    if (!inquiry.isCommandOK()) return nullptr;

    DeviceTexts texts(inquiry);
    // Only a tape drive reads these numbers, and only after the inquiry has filled the texts that
    // the test looks at.
    if (std::is_same_v<Self, VelkTapeDrive> && texts.hasInquiryNumbers()) {
        texts.readInquiryNumbers(adapter->getAdapterID(), path, 0);
    }

    Owned<Self> device;
    // Must be `if constexpr`: the constructors differ, and only VelkOtherDevice takes a type, here
    // from the controller's record.
    if constexpr (std::is_same_v<Self, VelkOtherDevice>) {
        const EnumPhysicalDeviceType type{record.getSD_SCSIDevType()};
        device = makeAnnounced<Self>(adapter, channel, deviceID, type, texts, path);
    } else {
        device = makeAnnounced<Self>(adapter, channel, deviceID, texts, path);
    }
    if (device) device->takeLink(record);
    return device;
}

template <typename Self, typename Base>
void VelkPlainDevice<Self, Base>::takeLink(const ZyrDeviceDef& record) {
    const EnumChannelType channelType = this->channel->getChannelType();
    this->setSpeeds(VelkHardDrive::busSpeed(record, record.getSD_Speed(), channelType),
                    VelkHardDrive::busSpeed(record, record.getSD_CurrentSpeed(), channelType));
    // On other channel types the port keeps the value it was constructed with.
    if (channelType == EnumChannelType::SATA) this->sataPort = record.getSD_PortNumber();
}

// The template bodies are visible only here, so a further device type needs its own instantiation
// to link.
template class VelkPlainDevice<VelkCDROMDrive, CDROMDrive>;
template class VelkPlainDevice<VelkOtherDevice, OtherDevice>;
template class VelkPlainDevice<VelkTapeDrive, TapeDrive>;
