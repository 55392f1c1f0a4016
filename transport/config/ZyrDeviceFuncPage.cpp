#include "transport/config/ZyrDeviceFuncPage.h"

namespace {

constexpr std::uint8_t kDeviceFunctionPage = 0;
constexpr std::size_t kMemberStates = 0x14;
constexpr std::size_t kReplyDump = 36;

}  // namespace

ZyrDeviceFuncPage::ZyrDeviceFuncPage(int adapterID, const _LDTree& devicePath)
    : LinuxZyronaCommand(adapterID, devicePath, kUsualDataSize, "ZyrDeviceFuncPage") {
    getPage();
}

void ZyrDeviceFuncPage::getPage() {
    issue(readingPage(kDeviceFunctionPage),
          {.request = {"\nZyrDeviceFuncPage input buffer\n"},
           .reply = {"ZyrDeviceFuncPage output buffer\n", kReplyDump}});
}

std::uint16_t ZyrDeviceFuncPage::getDF_PhysState(int member) const {
    if (member < 0) return 0;
    return reply().sub(kMemberStates).le16(sizeof(std::uint16_t) * member);
}
