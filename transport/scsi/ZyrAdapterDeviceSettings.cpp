#include "transport/scsi/ZyrAdapterDeviceSettings.h"

namespace {

constexpr std::uint8_t kSettingsPage = 2;
constexpr std::size_t kInitiatorID = 64;
constexpr std::uint8_t kInitiatorIDMask = 0x0F;

}  // namespace

ZyrAdapterDeviceSettings::ZyrAdapterDeviceSettings(int adapterID, const _LDTree& path)
    : LinuxZyronaCommand(adapterID, path, kUsualDataSize, "ZyrAdapterDeviceSettings") {
    getPage();
}

void ZyrAdapterDeviceSettings::getPage() {
    issue(readingPage(kSettingsPage), {.request = {"\n\nZyrAdapterDeviceSettings Input buffer\n",
                                                   ZyronaRequest::kSize, Rows::BytesReversed},
                                       .reply = {"\n\nZyrAdapterDeviceSettings Output buffer\n",
                                                 kBriefDump, Rows::BytesReversed}});
    if (isCommandOK()) diagnose(Diagnostic::Replies, "\nInitrID = %x\n", getSCSIInitiatorID());
}

int ZyrAdapterDeviceSettings::getSCSIInitiatorID() const {
    return isCommandOK() ? reply().u8(kInitiatorID) & kInitiatorIDMask : -1;
}
