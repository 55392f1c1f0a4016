#include "transport/identity/ZyrTestUnitReady.h"

#include "transport/zyrona/FixedSense.h"

namespace {

constexpr std::uint8_t kNotReady = 2, kIllegalRequest = 5;
constexpr std::uint8_t kUnitNotReady = 0x04, kUnitDoesNotRespond = 0x05, kUnitNotSupported = 0x25,
                       kMediumNotPresent = 0x3A;

bool meansNotReady(const FixedSense& sense) {
    const std::uint8_t asc = sense.asc();
    if (sense.key() == kIllegalRequest) return asc == kUnitNotSupported;
    return sense.key() == kNotReady &&
           (asc == kUnitNotReady || asc == kUnitDoesNotRespond || asc == kMediumNotPresent);
}

}  // namespace

ZyrTestUnitReady::ZyrTestUnitReady(int adapterID, const _LDTree& path)
    : LinuxZyronaCommand(adapterID, path, kSectorSize, "ZyrTestUnitReady") {}

void ZyrTestUnitReady::getPage() {
    issue(withoutData(CommandBlock::six(Opcode::TestUnitReady)),
          {.request = {"\nZyrTestUnitReady input buffer\n", kBriefDump},
           .result = "Result of ZyrTestUnitReady page retrieval = %d\n",
           .reply = {"ZyrTestUnitReady, command succeeded, unit is ready\n"
                     "ZyrTestUnitReady output buffer\n",
                     kBriefDump}});
    if (isCommandOK()) {
        ready_ = true;
    } else if (getZyronaRequest().getRQ_Status() == ZyronaRequest::kCheckCondition) {
        const FixedSense sense(getZyronaRequest().getRQ_SenseData());
        diagnose(Diagnostic::Transport,
                 "ZyrTestUnitReady check condition, Key = %x, ASC = %x, ASCQ = %x\n", sense.key(),
                 sense.asc(), sense.ascq());
        if (meansNotReady(sense)) ready_ = false;
    }
}
