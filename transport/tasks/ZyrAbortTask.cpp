#include "transport/tasks/ZyrAbortTask.h"

ZyrAbortTask::ZyrAbortTask(int adapterID, const _LDTree& path)
    : LinuxZyronaCommand(adapterID, path, kUsualDataSize, "ZyrAbortTask") {
    build(writing(CommandBlock::ten(Opcode::AbortTask)));
}

Ret ZyrAbortTask::send() { return transmit({.request = {"\n\nInput buffer (ZyrAbortTask)\n"}}); }
