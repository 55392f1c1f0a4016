#include "transport/drives/ZyrDeleteSpare.h"

#include "transport/zyrona/SubFunctions.h"

ZyrDeleteSpare::ZyrDeleteSpare(int adapterID, const _LDTree& path, int length)
    : LinuxZyronaCommand(adapterID, path, length, "ZyrDeleteSpare") {}

Ret ZyrDeleteSpare::send() {
    return issue(withoutData(CommandBlock::twelve(Opcode::ManageDrive).flags(kDeleteSpare)),
                 {.request = {"ZyrDeleteSpare input buffer\n", kRecordDump},
                  .result = "Result of ZyrDeleteSpare command = %d\n",
                  .reply = {"ZyrDeleteSpare output buffer\n", kBriefDump}});
}
