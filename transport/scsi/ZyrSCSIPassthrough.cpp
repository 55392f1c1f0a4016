#include "transport/scsi/ZyrSCSIPassthrough.h"

#include "foundation/SCSICommand.h"

namespace {

constexpr std::size_t kSenseSize = 32, kReplyDump = 64;

ZyronaRequest::Direction directionFor(EnumDirection direction) {
    switch (direction) {
        case EnumDirection::Out:
        case EnumDirection::OutWithSense: return ZyronaRequest::Direction::Out;
        case EnumDirection::Both: return ZyronaRequest::Direction::Both;
        default: return ZyronaRequest::Direction::In;
    }
}

bool wantsSense(EnumDirection direction) {
    return direction == EnumDirection::OutWithSense || direction == EnumDirection::InWithSense;
}

}  // namespace

ZyrSCSIPassthrough::ZyrSCSIPassthrough(int adapterID, const _LDTree& path, SCSICommand& command)
    : LinuxZyronaCommand(adapterID, path, static_cast<int>(command.getMaxTransferLength()),
                         "ZyrSCSIPassthrough"),
      command_(command) {}

Ret ZyrSCSIPassthrough::send() {
    const EnumDirection wanted = command_.getDirection();
    const Direction direction = directionFor(wanted);
    const ByteView data = direction == Direction::In ? ByteView() : command_.getWriteData().view();
    issue(toDevice(CommandBlock(command_.getScsiCmd().view()), direction,
                   command_.getMaxTransferLength(), data),
          {.request = {"\nZyrSCSIPassthrough (send) input buffer\n", kBriefDump},
           .result = "Result of command = %d\n",
           .reply = {"ZyrSCSIPassthrough (send) output buffer\n", kReplyDump}});
    if (ret.getReturn() == Ret::kBadParameter) return ret;

    if (direction != Direction::Out) {
        command_.getReadData().mutableView().setBytes(0, getZyronaData());
    }
    if (wantsSense(wanted)) {
        command_.setSenseData(Buffer(getZyronaRequest().getRQ_SenseData().sub(0, kSenseSize)));
    }
    return ret;
}
