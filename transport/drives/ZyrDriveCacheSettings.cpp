#include "transport/drives/ZyrDriveCacheSettings.h"

namespace {

constexpr std::size_t kSetting = 2;
constexpr std::uint8_t kOff = 0, kOn = 1, kAlternate = 2;

std::uint8_t settingFor(EnumLogicalDriveCacheMode mode) {
    switch (mode) {
        case EnumLogicalDriveCacheMode::On: return kOn;
        case EnumLogicalDriveCacheMode::Alternate: return kAlternate;
        default: return kOff;
    }
}

}  // namespace

ZyrDriveCacheSettings::ZyrDriveCacheSettings(int adapterID, const _LDTree& path,
                                             EnumLogicalDriveCacheMode mode)
    : LinuxZyronaCommand(adapterID, path, kUsualDataSize, "ZyrDriveCacheSettings"), mode_(mode) {}

Ret ZyrDriveCacheSettings::send() {
    return issue(
        writing(CommandBlock::twelve(Opcode::CacheSettings).u8(kSetting, settingFor(mode_))),
        {.request = {"ZyrDriveCacheSettings input buffer\n", kBriefDump}});
}
