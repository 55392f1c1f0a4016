#include "transport/arrays/ZyrReactivateArray.h"

ZyrReactivateArray::ZyrReactivateArray(int adapterID, const _LDTree& path)
    : LinuxZyronaCommand(adapterID, path, kUsualDataSize, "ZyrReactivateArray") {}

Ret ZyrReactivateArray::send() {
    return issue(writing(CommandBlock::ten(Opcode::ReactivateArray)),
                 {.request = {"\n\nInput buffer (ZyrReactivateArray)\n"}});
}
