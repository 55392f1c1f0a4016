#include "transport/scsi/ZyrInquiry.h"

#include "transport/scsi/InquiryBlock.h"

namespace {

constexpr int kVersionMask = 0x07, kLastKnownVersion = 5;
constexpr std::size_t kReplyDump = 168;

}  // namespace

ZyrInquiry::ZyrInquiry(int adapterID, const _LDTree& path, int allocationLength, int lun)
    : LinuxZyronaCommand(adapterID, path, allocationLength, "ZyrInquiry"),
      allocationLength_(allocationLength),
      lun_(lun) {
    getPage();
}

void ZyrInquiry::getPage() {
    setInputLength(allocationLength_);
    issue(reading(inquiryBlock(lun_).transferLength(allocationLength_)),
          {.request = {"\n\nInput buffer (ZyrInquiry)\n"},
           .result = "SCSI inquiry ioctl return = %d\n"});
    traceOutcome();
}

int ZyrInquiry::getANSIVersion() const {
    const int version = reply().u8(kVersion) & kVersionMask;
    return version <= kLastKnownVersion ? version : 0;
}

void ZyrInquiry::traceOutcome() const {
    if (isCommandOK() && isOn(Diagnostic::Replies)) {
        std::uint8_t shown[kReplyDump];
        reply().copyTo(shown, sizeof shown);
        diagnoseBytes(Diagnostic::Replies, "\n\nOutput buffer (ZyrInquiry)\n", shown,
                      Rows::WordsAndText);
    }
    if (!isCommandOK() && isOn(Diagnostic::Transport)) ret.debug(stderr);
}
