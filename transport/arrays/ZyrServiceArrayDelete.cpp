#include "transport/arrays/ZyrServiceArrayDelete.h"

#include "transport/zyrona/SubFunctions.h"

ZyrServiceArrayDelete::ZyrServiceArrayDelete(int adapterID, const _LDTree& path)
    : LinuxZyronaCommand(adapterID, path, kUsualDataSize, "ZyrServiceArrayDelete") {
    build(writing(CommandBlock::twelve(Opcode::Service).flags(kDeleteArray)));
}

Ret ZyrServiceArrayDelete::send() {
    return transmit({.request = {"\n\nInput buffer\n", ZyronaRequest::kSize, Rows::Bytes}});
}
