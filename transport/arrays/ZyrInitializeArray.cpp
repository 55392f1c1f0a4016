#include "transport/arrays/ZyrInitializeArray.h"

namespace {

constexpr std::size_t kAlternateMethod = 2;

}  // namespace

ZyrInitializeArray::ZyrInitializeArray(int adapterID, const _LDTree& path, EnumInitMethod method)
    : LinuxZyronaCommand(adapterID, path, kUsualDataSize, "ZyrInitializeArray") {
    const bool alternate = method == EnumInitMethod::Alternate;
    build(writing(CommandBlock::twelve(Opcode::InitializeArray).u8(kAlternateMethod, alternate)));
}

Ret ZyrInitializeArray::send() {
    return transmit({.request = {"\n\nInput buffer (ZyrInitializeArray)\n", ZyronaRequest::kSize,
                                 Rows::Bytes}});
}
