#include "transport/scsi/ZyrWriteDevice.h"

#include "transport/scsi/SingleBlock.h"

ZyrWriteDevice::ZyrWriteDevice(int adapterID, const _LDTree& path)
    : LinuxZyronaCommand(adapterID, path, kSectorSize, "ZyrWriteDevice") {}

void ZyrWriteDevice::setPage(ByteView block, std::uint32_t lba) {
    issue(writing(singleBlock(Opcode::Write10, lba), block),
          {.request = {"\nZyrWriteDevice input buffer\n", kBriefDump},
           .reply = {"ZyrWriteDevice output buffer\n", kBriefDump}});
}
