#include "transport/identity/ZyrGetTrueID.h"

#include <algorithm>
#include <array>

namespace {

constexpr std::uint8_t kTrueIDPage = 0x0B;
constexpr std::size_t kRequestDump = 712;

/// Sent where the ID is to come. No device on the buses that have true IDs has it, so a reply that
/// leaves it there has told nothing.
constexpr std::uint8_t kNotWritten = 0xFF;

}  // namespace

ZyrGetTrueID::ZyrGetTrueID(int adapterID, const _LDTree& controllerPath, const _LDTree& devicePath)
    : LinuxZyronaCommand(adapterID, controllerPath, kUsualDataSize, "ZyrGetTrueID"),
      devicePath_(devicePath) {
    send();
}

Ret ZyrGetTrueID::send() {
    if (!devicePath_.isValid()) return refuse();
    std::array<std::uint8_t, _LDTree::kSize + 1> data{};
    std::ranges::copy(devicePath_.bytes(), data.begin());
    data.back() = kNotWritten;
    return issue(exchanging(readingPage(kTrueIDPage).cdb, ByteView(data.data(), data.size())),
                 {.request = {"ZyrGetTrueID input buffer\n", kRequestDump},
                  .result = "Result of ZyrGetTrueID command = %d\n",
                  .reply = {"ZyrGetTrueID output buffer\n", kBriefDump}});
}

std::optional<std::uint8_t> ZyrGetTrueID::trueID() const {
    const std::uint8_t id = reply().u8(_LDTree::kSize);
    if (!isCommandOK() || id == kNotWritten) return std::nullopt;
    return id;
}
