#include "transport/drives/ZyrConfigureSingleDrive.h"

namespace {

constexpr std::size_t kRelease = 2;

}  // namespace

ZyrConfigureSingleDrive::ZyrConfigureSingleDrive(int adapterID, const _LDTree& path)
    : LinuxZyronaCommand(adapterID, path, kUsualDataSize, "ZyrConfigureSingleDrive") {}

Ret ZyrConfigureSingleDrive::send(bool configure) {
    return issue(writing(CommandBlock::ten(Opcode::ConfigureSingleDrive).u8(kRelease, !configure)),
                 {.request = {"\n\nInput buffer (ZyrConfigureSingleDrive)\n"}});
}
