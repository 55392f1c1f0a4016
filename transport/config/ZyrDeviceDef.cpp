#include "transport/config/ZyrDeviceDef.h"

#include "foundation/ByteView.h"

namespace {

// The record of a parallel SCSI or a SATA channel
namespace scsi {
constexpr std::size_t kDevice = 0, kLun = 2, kCapacity = 4, kDeviceType = 8, kCapability = 10,
                      kState = 11, kSpeed = 12, kCurrentSpeed = 16, kSynchronousOffset = 20,
                      kBusWidth = 21, kExtendedAttributes = 22;
}  // namespace scsi

// The record of a SAS channel
namespace sas {
constexpr std::size_t kChannel = 0, kDevice = 1, kLun = 2, kDeviceType = 3, kCapability = 4,
                      kState = 5, kSpeed = 6, kCurrentSpeed = 7, kExtendedAttributes = 8,
                      kPortNumber = 9, kBehindMultiplier = 10, kMultiplierPort = 11, kCapacity = 16,
                      kCapacityHigh = 20, kWorldWideID = 24;
constexpr std::uint8_t kOneLane = 1;
}  // namespace sas

}  // namespace

ZyrDeviceDef::ZyrDeviceDef(const _SCSIDeviceDef* record) {
    using namespace scsi;
    const ByteView bytes(record->bytes);
    device_ = bytes.le16(kDevice);
    lun_ = bytes.le16(kLun);
    capacity_ = bytes.le32(kCapacity);
    deviceType_ = bytes.le16(kDeviceType);
    capability_ = bytes.u8(kCapability);
    state_ = bytes.u8(kState);
    speed_ = bytes.le32(kSpeed);
    currentSpeed_ = bytes.le32(kCurrentSpeed);
    synchronousOffset_ = bytes.u8(kSynchronousOffset);
    busWidth_ = bytes.u8(kBusWidth);
    extendedAttributes_ = bytes.u8(kExtendedAttributes);
}

ZyrDeviceDef::ZyrDeviceDef(const _SASDeviceDef* record) : isSAS_(true), busWidth_(sas::kOneLane) {
    using namespace sas;
    const ByteView bytes(record->bytes);
    channel_ = bytes.u8(kChannel);
    device_ = bytes.u8(kDevice);
    lun_ = bytes.u8(kLun);
    deviceType_ = bytes.u8(kDeviceType);
    capability_ = bytes.u8(kCapability);
    state_ = bytes.u8(kState);
    speed_ = bytes.u8(kSpeed);
    currentSpeed_ = bytes.u8(kCurrentSpeed);
    extendedAttributes_ = bytes.u8(kExtendedAttributes);
    portNumber_ = bytes.u8(kPortNumber);
    if (bytes.u8(kBehindMultiplier) != 0) portMultiplierId_ = bytes.u8(kMultiplierPort);
    capacity_ = bytes.le32(kCapacity);
    capacityHigh_ = bytes.le32(kCapacityHigh);
    worldWideID_ = {bytes.le32(kWorldWideID), bytes.le32(kWorldWideID + sizeof(std::uint32_t))};
}
