#include "transport/config/ZyrControllerConfig.h"

namespace {

constexpr std::uint8_t kUnitListPage = 0;
constexpr unsigned kPortionMask = 0xFF;  // the portion travels in one byte of the command block
constexpr std::size_t kUnitCount = 0, kFirstUnit = 4;
constexpr std::size_t kMaxUnits =
    (LinuxZyronaCommand::kUsualDataSize - kFirstUnit) / ZyrConfigPage::kSize;

}  // namespace

ZyrControllerConfig::ZyrControllerConfig(int adapterID, const _LDTree& path, unsigned portion)
    : LinuxZyronaCommand(adapterID, path, kUsualDataSize, "ZyrControllerConfig") {
    getPage(portion);
}

void ZyrControllerConfig::getPage(unsigned portion) {
    static_assert(ZyronaRequest::kSize == 0x290, "the title of the dump says so");
    issue(readingPage(kUnitListPage, portion & kPortionMask),
          {.request = {"\n\nInput buffer (0x290 bytes)\n", ZyronaRequest::kSize, Rows::Bytes}});
    if (isOn(Diagnostic::Transport)) ret.debug(stderr);
    if (!isCommandOK()) return;
    diagnoseBytes(Diagnostic::Replies, "\n\nOutput buffer\n", reply(), Rows::Bytes);
}

std::uint16_t ZyrControllerConfig::getCC_Units() const { return reply().le16(kUnitCount); }

std::optional<ZyrConfigPage> ZyrControllerConfig::getConfigPage(unsigned index) const {
    if (index >= getCC_Units() || index >= kMaxUnits) return std::nullopt;
    return std::make_optional<ZyrConfigPage>(
        reply().sub(kFirstUnit + index * ZyrConfigPage::kSize));
}
