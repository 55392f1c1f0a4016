#include "transport/scsi/ZyrHardDriveSMARTData.h"

#include "transport/zyrona/FixedSense.h"
#include "transport/zyrona/ModePage.h"

namespace {

constexpr int kDataSize = 32;
constexpr std::size_t kPageLength = 16, kSenseLength = 14;
constexpr std::uint8_t kExceptionsPage = 0x1C;
constexpr std::uint8_t kNoSense = 0, kFailurePredicted = 0x5D, kThresholdExceeded = 0x00,
                       kTestReport = 0xFF;

}  // namespace

ZyrHardDriveSMARTData::ZyrHardDriveSMARTData(int adapterID, const _LDTree& path)
    : LinuxZyronaCommand(adapterID, path, kDataSize, "ZyrHardDriveSMARTData") {
    getPage();
    if (isCommandOK()) getSenseData();
}

void ZyrHardDriveSMARTData::getPage() {
    issue(toDevice(ModePage::sense(kExceptionsPage, kPageLength), Direction::In, kPageLength),
          {.request = {"\nZyrHardDriveSMARTData (getPage) input buffer\n", kBriefDump},
           .reply = {"ZyrHardDriveSMARTData (getPage) output buffer\n", kWholeDump}});
}

void ZyrHardDriveSMARTData::getSenseData() {
    const CommandBlock cdb = CommandBlock::six(Opcode::RequestSense).transferLength(kSenseLength);
    issue(toDevice(cdb, Direction::In, kSenseLength),
          {.request = {"\nZyrHardDriveSMARTData (getSenseData) input buffer\n", kBriefDump}});
    const FixedSense sense(reply());
    if (!isCommandOK() || sense.key() != kNoSense) return;

    if (sense.asc() == kFailurePredicted &&
        (sense.ascq() == kThresholdExceeded || sense.ascq() == kTestReport)) {
        errorOccurred_ = true;
    }
    diagnose(Diagnostic::Replies,
             "ZyrHardDriveSMARTData (getSenseData) output buffer, SMART error : %d\n",
             errorOccurred_);
    diagnoseBytes(Diagnostic::Replies, "", reply());
}
