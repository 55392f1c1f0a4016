#include "transport/arrays/ZyrServiceVerifyDevice.h"

#include "transport/zyrona/SubFunctions.h"

namespace {

constexpr std::size_t kOptions = 2;
constexpr std::uint8_t kNotify = 0x01, kRepair = 0x02;

}  // namespace

ZyrServiceVerifyDevice::ZyrServiceVerifyDevice(int adapterID, const _LDTree& path, bool repair,
                                               bool notify)
    : LinuxZyronaCommand(adapterID, path, kUsualDataSize, "ZyrServiceVerifyDevice") {
    const std::uint8_t options = (repair ? kRepair : 0) | (notify ? kNotify : 0);
    build(writing(CommandBlock::ten(Opcode::Service).flags(kVerifyDevice).u8(kOptions, options)));
}

Ret ZyrServiceVerifyDevice::send() {
    return transmit({.request = {"\n\nInput buffer (ZyrServiceVerifyDevice)\n",
                                 ZyronaRequest::kSize, Rows::Bytes}});
}
