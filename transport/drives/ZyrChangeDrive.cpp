#include "transport/drives/ZyrChangeDrive.h"

#include "transport/zyrona/SubFunctions.h"

ZyrChangeDrive::ZyrChangeDrive(int adapterID, const _LDTree& path)
    : LinuxZyronaCommand(adapterID, path, sizeof(_ChangeDriveBlock), "ZyrChangeDrive") {}

Ret ZyrChangeDrive::send(const _ChangeDriveBlock& block) {
    const CommandBlock cdb = CommandBlock::twelve(Opcode::ManageDrive)
                                 .flags(kChangeDrive)
                                 .transferLength(getInputLength());
    return issue(writing(cdb, {&block, sizeof block}),
                 {.request = {"ZyrChangeDrive input buffer\n", kWholeDump},
                  .result = "Result of ZyrChangeDrive command = %d\n",
                  .reply = {"ZyrChangeDrive output buffer\n", kBriefDump}});
}
