#include "transport/identity/ZyrGetTrueID.h"

namespace {

constexpr std::uint8_t kTrueIDPage = 0x0B;
constexpr std::size_t kRequestDump = 712;

}  // namespace

ZyrGetTrueID::ZyrGetTrueID(int adapterID, const _LDTree& controllerPath, const _LDTree& devicePath)
    : LinuxZyronaCommand(adapterID, controllerPath, kUsualDataSize, "ZyrGetTrueID"),
      devicePath_(devicePath) {
    send();
}

Ret ZyrGetTrueID::send() {
    if (!devicePath_.isValid()) return refuse();
    return issue(exchanging(readingPage(kTrueIDPage).cdb, devicePath_.bytes()),
                 {.request = {"ZyrGetTrueID input buffer\n", kRequestDump},
                  .result = "Result of ZyrGetTrueID command = %d\n",
                  .reply = {"ZyrGetTrueID output buffer\n", kBriefDump}});
}
