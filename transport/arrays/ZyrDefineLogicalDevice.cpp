#include "transport/arrays/ZyrDefineLogicalDevice.h"

#include "transport/metadata/ZyrMetaData.h"

ZyrDefineLogicalDevice::ZyrDefineLogicalDevice(int adapterID, const _LDTree& path, int length)
    : LinuxZyronaCommand(adapterID, path, length, "ZyrDefineLogicalDevice") {}

Ret ZyrDefineLogicalDevice::send(const ZyrMetaData& record) {
    const CommandBlock cdb =
        CommandBlock::ten(Opcode::ModeSelect10).transferLength(getInputLength());
    return issue(exchanging(cdb, record.getMD()),
                 {.request = {"ZyrDefineLogicalDevice input buffer\n", kRecordDump},
                  .result = "Result of ZyrDefineLogicalDevice command = %d\n",
                  .reply = {"ZyrDefineLogicalDevice output buffer\n", kBriefDump}});
}

_LDTree ZyrDefineLogicalDevice::getNewPath() const { return _LDTree::read(getZyronaData()); }
