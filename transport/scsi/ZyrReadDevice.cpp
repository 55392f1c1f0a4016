#include "transport/scsi/ZyrReadDevice.h"

#include "transport/scsi/SingleBlock.h"

namespace {

constexpr std::size_t kBootSignature = 510;

}  // namespace

ZyrReadDevice::ZyrReadDevice(int adapterID, const _LDTree& path, std::uint32_t lba)
    : LinuxZyronaCommand(adapterID, path, kSectorSize, "ZyrReadDevice"), lba_(lba) {
    getPage();
}

void ZyrReadDevice::getPage() {
    issue(reading(singleBlock(Opcode::Read10, lba_)),
          {.request = {"\nZyrReadDevice input buffer\n", kBriefDump}});
    if (!isCommandOK()) return;
    diagnose(Diagnostic::Replies, "ZyrReadDevice output buffer %x %x\n", reply().u8(kBootSignature),
             reply().u8(kBootSignature + 1));
    diagnoseBytes(Diagnostic::Replies, "", reply());
}
