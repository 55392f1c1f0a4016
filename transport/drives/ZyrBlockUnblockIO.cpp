#include "transport/drives/ZyrBlockUnblockIO.h"

namespace {

constexpr std::size_t kAction = 4;
constexpr std::uint8_t kBlock = 0, kUnblock = 1;

}  // namespace

ZyrBlockUnblockIO::ZyrBlockUnblockIO(int adapterID, const _LDTree& path)
    : LinuxZyronaCommand(adapterID, path, kUsualDataSize, "ZyrBlockUnblockIO") {
    buildPacket();
}

Ret ZyrBlockUnblockIO::block() {
    getZyronaRequest().getRQ_CDB().setU8(kAction, kBlock);
    return transmit({.request = {"\n\nZyrBlockUnblockIO (block) input buffer\n", kBriefDump},
                     .result = "Result of ZyrBlockUnblockIO block command = %d\n"});
}

Ret ZyrBlockUnblockIO::unblock() {
    getZyronaRequest().getRQ_CDB().setU8(kAction, kUnblock);
    return transmit({.request = {"\n\nZyrBlockUnblockIO (unblock) input buffer\n", kBriefDump},
                     .result = "Result of ZyrBlockUnblockIO unblock command = %d\n"});
}

void ZyrBlockUnblockIO::buildPacket() {
    build(withoutData(CommandBlock::ten(Opcode::BlockUnblockIO)));
}
