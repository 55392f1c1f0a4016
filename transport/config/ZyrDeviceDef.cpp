#include "transport/config/ZyrDeviceDef.h"

#include "foundation/ByteView.h"

ZyrDeviceDef::ZyrDeviceDef(const _SCSIDeviceDef* record) {
    const ByteView bytes(record->bytes);
    device_ = bytes.le16(0);
    lun_ = bytes.le16(2);
    capacity_ = bytes.le32(4);
    deviceType_ = bytes.le16(8);
    capability_ = bytes.u8(10);
    state_ = bytes.u8(11);
    speed_ = bytes.le32(12);
    currentSpeed_ = bytes.le32(16);
    synchronousOffset_ = bytes.u8(20);
    busWidth_ = bytes.u8(21);
    extendedAttributes_ = bytes.u8(22);
}

ZyrDeviceDef::ZyrDeviceDef(const _SASDeviceDef* record) : isSAS_(true), busWidth_(1) {
    const ByteView bytes(record->bytes);
    channel_ = bytes.u8(0);
    device_ = bytes.u8(1);
    lun_ = bytes.u8(2);
    deviceType_ = bytes.u8(3);
    capability_ = bytes.u8(4);
    state_ = bytes.u8(5);
    speed_ = bytes.u8(6);
    currentSpeed_ = bytes.u8(7);
    extendedAttributes_ = bytes.u8(8);
    portNumber_ = bytes.u8(9);
    const bool behindMultiplier = bytes.u8(10) != 0;
    if (behindMultiplier) portMultiplierId_ = bytes.u8(11);
    capacity_ = bytes.le32(16);
    capacityHigh_ = bytes.le32(20);
    worldWideID_ = {bytes.le32(24), bytes.le32(28)};
}
