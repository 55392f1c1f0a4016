#include "transport/drives/ZyrFailDrive.h"

ZyrFailDrive::ZyrFailDrive(int adapterID, const _LDTree& path)
    : LinuxZyronaCommand(adapterID, path, kSectorSize, "ZyrFailDrive") {}

Ret ZyrFailDrive::send() {
    return issue(withoutData(CommandBlock::ten(Opcode::FailDrive)),
                 {.request = {"\n\nInput buffer (ZyrFailDrive)\n", kBriefDump},
                  .result = "Result of fail drive command = %d\n"});
}
