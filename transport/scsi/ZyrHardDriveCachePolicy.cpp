#include "transport/scsi/ZyrHardDriveCachePolicy.h"

#include "transport/zyrona/ModePage.h"

namespace {

constexpr int kListSize = sizeof(QRVX_CACHE_PAGE);
constexpr std::size_t kFlags = 14;
constexpr std::uint8_t kDescriptorSize = 8;
constexpr std::uint8_t kCachingPage = 0x08, kPageCodeMask = 0x3F;
constexpr std::uint8_t kWriteCacheEnable = 0x04, kTuningFlags = 0xF8;

// Without the block descriptor the page begins earlier, and an edit would hit other settings.
bool holdsCachingPage(ByteView list) {
    return list.u8(ModePage::kDescriptorLength) == kDescriptorSize &&
           (list.u8(ModePage::kPageCode) & kPageCodeMask) == kCachingPage;
}

QRVX_CACHE_PAGE withWriteCache(ByteView current, bool on) {
    QRVX_CACHE_PAGE page;
    current.copyTo(page.data(), page.size());

    const MutableByteView list(page);
    ModePage::prepareForSelect(list);
    list.setFlag(kFlags, kTuningFlags, false);
    list.setFlag(kFlags, kWriteCacheEnable, on);
    return page;
}

}  // namespace

ZyrHardDriveCachePolicy::ZyrHardDriveCachePolicy(int adapterID, const _LDTree& path)
    : LinuxZyronaCommand(adapterID, path, kListSize, "ZyrHardDriveCachePolicy") {
    getCurrent();
    getChangeable();
}

void ZyrHardDriveCachePolicy::getCurrent() {
    issue(toDevice(ModePage::sense(kCachingPage, kListSize), Direction::In, kListSize),
          {.request = {"\nZyrHardDriveCachePolicy (getCurrent) input buffer\n", kBriefDump},
           .always = true});
    currentRead_ = holdsCachingPage(reply());
    if (currentRead_) enabled_ = reply().flag(kFlags, kWriteCacheEnable);
    traceReply("getCurrent", enabled_);
}

void ZyrHardDriveCachePolicy::getChangeable() {
    issue(toDevice(ModePage::sense(kCachingPage | ModePage::kChangeableValues, kListSize),
                   Direction::In, kListSize),
          {.request = {"\nZyrHardDriveCachePolicy (getChangeable) input buffer\n", kBriefDump}});
    changeable_ = holdsCachingPage(reply()) && reply().flag(kFlags, kWriteCacheEnable);
    if (isCommandOK() && isOn(Diagnostic::Replies)) traceReply("getChangeable", changeable_);
}

void ZyrHardDriveCachePolicy::setCurrent(bool /*on*/, const QRVX_CACHE_PAGE& page) {
    issue(toDevice(ModePage::selectAndSave(kListSize), Direction::Out, kListSize, page),
          {.request = {"\nZyrHardDriveCachePolicy (setCurrent) input buffer\n", kBriefDump},
           .result = "Result of page write = %d\n"});
    if (isCommandOK() && isOn(Diagnostic::Replies)) traceReply("setCurrent", enabled_);
}

EnumHardDriveCacheMode ZyrHardDriveCachePolicy::getHardDriveWriteCacheEnable() const {
    if (!currentRead_) return EnumHardDriveCacheMode::Unknown;
    return enabled_ ? EnumHardDriveCacheMode::Enabled : EnumHardDriveCacheMode::Disabled;
}

bool ZyrHardDriveCachePolicy::setHardDriveWriteCacheEnable(bool on) {
    if (!changeable_) return false;
    getCurrent();
    if (!currentRead_) return false;
    setCurrent(on, withWriteCache(reply(), on));
    return isCommandOK();
}

void ZyrHardDriveCachePolicy::traceReply(const char* operation, bool writeCacheBit) const {
    std::fprintf(stderr, "ZyrHardDriveCachePolicy (%s) output buffer, WCE bit = %d\n", operation,
                 writeCacheBit);
    hexDump(stderr, getZyronaData());
}
