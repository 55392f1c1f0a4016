#include "transport/arrays/ZyrDefineArray.h"

ZyrDefineArray::ZyrDefineArray(int adapterID, const _LDTree& path, int length)
    : LinuxZyronaCommand(adapterID, path, length, "ZyrDefineArray") {}

Ret ZyrDefineArray::send(ByteView block) {
    return issue(writing(CommandBlock::ten(Opcode::DefineArray), block),
                 {.request = {"ZyrDefineArray input buffer\n", kWholeDump},
                  .result = "Result of ZyrDefineArray command = %d\n"});
}
