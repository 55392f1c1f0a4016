#include "transport/arrays/ZyrRecreateDevice.h"

#include "transport/zyrona/SubFunctions.h"

ZyrRecreateDevice::ZyrRecreateDevice(int adapterID, const _LDTree& path)
    : LinuxZyronaCommand(adapterID, path, kUsualDataSize, "ZyrRecreateDevice") {}

Ret ZyrRecreateDevice::send() {
    return issue(writing(CommandBlock::ten(Opcode::Service).flags(kRecreateDevice)),
                 {.request = {"ZyrRecreateDevice input buffer\n", kRecordDump},
                  .result = "Result of ZyrRecreateDevice command = %d\n",
                  .reply = {"ZyrRecreateDevice output buffer\n", kBriefDump}});
}
