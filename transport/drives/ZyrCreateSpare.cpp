#include "transport/drives/ZyrCreateSpare.h"

#include "transport/metadata/ZyrMetaData.h"
#include "transport/zyrona/SubFunctions.h"

ZyrCreateSpare::ZyrCreateSpare(int adapterID, const _LDTree& path, int length)
    : LinuxZyronaCommand(adapterID, path, length, "ZyrCreateSpare") {}

Ret ZyrCreateSpare::send(const ZyrMetaData& record) {
    const CommandBlock cdb = CommandBlock::twelve(Opcode::ManageDrive)
                                 .flags(kCreateSpare)
                                 .transferLength(getInputLength());
    return issue(writing(cdb, record.getMD()),
                 {.request = {"ZyrCreateSpare input buffer\n", kRecordDump},
                  .result = "Result of ZyrCreateSpare command = %d\n",
                  .reply = {"ZyrCreateSpare output buffer\n", kBriefDump}});
}
