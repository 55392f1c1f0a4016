#include "transport/identity/ZyrProtocolSpecificPort.h"

#include <algorithm>
#include <memory>

#include "RaidModel/Interface/sas/SASPhy.h"
#include "foundation/Enums.h"
#include "transport/SasFields.h"
#include "transport/zyrona/ModePage.h"

namespace {

constexpr std::uint8_t kPortPage = 0x19, kPhySubpage = 1;

// Beside the page code. Offsets below count from the start of the mode data.
constexpr std::uint8_t kSubpageFormat = 0x40;

// The short form.
constexpr std::size_t kShortSize = sizeof(QRVX_SAS_SSP_PORT_CONTROL_PAGE0);
constexpr std::size_t kPageLength = 13, kProtocol = 14, kReserved = 15, kLossTime = 16;
constexpr std::uint8_t kShortPageLength = 6, kProtocolMask = 0x0F, kSasProtocol = 6;
constexpr std::size_t kShortPageDump = 32;

// The phy page.
constexpr std::size_t kSubpage = 13, kPhyCount = 19, kFirstDescriptor = 20, kDescriptorSize = 48;
// MODE SENSE(6) carries its allocation length in one byte: the head and 4 descriptors fit.
constexpr std::size_t kMostModeData = UINT8_MAX;
constexpr int kMaxPhys = (kMostModeData - kFirstDescriptor) / kDescriptorSize;

// A phy descriptor.
constexpr std::size_t kPhyID = 1, kAttachedType = 4, kNegotiatedRate = 5, kAttachedInitiator = 6,
                      kAttachedTarget = 7, kAddress = 8, kAttachedAddress = 16, kAttachedPhyID = 24,
                      kMinimumRates = 32, kMaximumRates = 33;
constexpr std::uint8_t kProtocolBits = 0x0E, kAttachedTypeMask = 0x07, kRateMask = 0x0F;
constexpr int kAttachedTypeShift = 4;
constexpr int kRate1500 = 8, kRate3000 = 9;

std::uint8_t protocolsAt(ByteView phy, std::size_t offset) {
    return phy.u8(offset) & kProtocolBits;
}
int attachedType(ByteView phy) {
    return phy.u8(kAttachedType) >> kAttachedTypeShift & kAttachedTypeMask;
}
int negotiatedRate(ByteView phy) { return phy.u8(kNegotiatedRate) & kRateMask; }

bool isShortPage(ByteView page) {
    return (page.u8(ModePage::kPageCode) & ~ModePage::kSavable) == kPortPage &&
           page.u8(kPageLength) == kShortPageLength;
}

bool isPhyPage(ByteView page) {
    return (page.u8(ModePage::kPageCode) & ~ModePage::kSavable) == (kSubpageFormat | kPortPage) &&
           page.u8(kSubpage) == kPhySubpage;
}

}  // namespace

ZyrProtocolSpecificPort::ZyrProtocolSpecificPort(int adapterID, const _LDTree& path,
                                                 const char* sasAddress)
    : LinuxZyronaCommand(adapterID, path, kUsualDataSize, "ZyrProtocolSpecificPort"),
      sasAddress_(sasAddress) {
    getCurrentPage0();
    getChangeablePage0();
    getCurrentPage1(0);  // only the head, which holds the count
    getCurrentPage1(phyPage().u8(kPhyCount));
}

void ZyrProtocolSpecificPort::getCurrentPage0() {
    issueModeSense(kPortPage, 0, kShortSize,
                   "\nZyrProtocolSpecificPort (getCurrentPage0) input buffer\n");
    const ByteView page = reply();
    if (!isShortPage(page) || (page.u8(kProtocol) & kProtocolMask) != kSasProtocol) {
        lossTime_.reset();
        diagnose(Diagnostic::Transport, "Page data invalid (getCurrentPage0)\n");
        return;
    }
    lossTime_ = page.be16(kLossTime);
    tracePage0("getCurrentPage0");
}

void ZyrProtocolSpecificPort::getChangeablePage0() {
    issueModeSense(ModePage::kChangeableValues | kPortPage, 0, kShortSize,
                   "\nZyrProtocolSpecificPort (getChangeablePage0) input buffer\n");
    const ByteView mask = reply();
    if (!isShortPage(mask)) {
        diagnose(Diagnostic::Transport, "Page data invalid (getChangeablePage0)\n");
        return;
    }
    changeable_ = mask.u8(kLossTime) != 0 && mask.u8(kLossTime + 1) != 0;
    tracePage0("getChangeablePage0");
}

void ZyrProtocolSpecificPort::setCurrentPage0(const QRVX_SAS_SSP_PORT_CONTROL_PAGE0* page) {
    if (!page) {
        refuse();
        return;
    }
    build(toDevice(ModePage::selectAndSave(kShortSize), Direction::Out, kShortSize, page->bytes));
    diagnoseBytes(Diagnostic::Requests,
                  "\nZyrProtocolSpecificPort (setCurrentPage0) command buffer\n",
                  buffer().sub(0, kBriefDump));
    diagnoseBytes(Diagnostic::Requests, "ZyrProtocolSpecificPort (setCurrentPage0) data buffer\n",
                  getZyronaData().sub(0, kShortPageDump));
    transmit({.result = "Result of page write = %d\n"});
}

bool ZyrProtocolSpecificPort::setITNexusLossTime(std::uint16_t time) {
    if (!changeable_) return false;
    getCurrentPage0();
    if (!lossTime_) return false;

    QRVX_SAS_SSP_PORT_CONTROL_PAGE0 page;
    reply().copyTo(page.bytes.data(), kShortSize);
    const MutableByteView bytes(page.bytes);
    ModePage::prepareForSelect(bytes);
    bytes.setU8(kReserved, 0);
    bytes.setBe16(kLossTime, time);
    setCurrentPage0(&page);
    return isCommandOK();
}

void ZyrProtocolSpecificPort::getCurrentPage1(std::uint8_t phys) {
    const int wanted = std::min<int>(phys, kMaxPhys);
    const std::size_t length = kFirstDescriptor + wanted * kDescriptorSize;
    issueModeSense(kPortPage, kPhySubpage, length,
                   "\nZyrProtocolSpecificPort (getCurrentPage1) input buffer\n");

    const ByteView page = reply().sub(0, length);
    if (!isPhyPage(page)) {
        diagnose(Diagnostic::Transport, "Page data invalid (getCurrentPage1)\n");
    } else if (page.u8(kPhyCount) < wanted) {
        diagnose(Diagnostic::Transport, "Too few phys found (getCurrentPage1)\n");
    } else {
        page.copyTo(phyPage_.data(), phyPage_.size());
        phyPageSize_ = page.size();
        diagnoseBytes(Diagnostic::Replies,
                      "ZyrProtocolSpecificPort (getCurrentPage1) output buffer\n",
                      reply().sub(0, kBriefDump));
    }
}

// The phys whose descriptors were read, so that the count and the phys listed agree.
int ZyrProtocolSpecificPort::getPhyCount() const {
    const std::size_t read = phyPage().size() < kFirstDescriptor
                                 ? 0
                                 : (phyPage().size() - kFirstDescriptor) / kDescriptorSize;
    return std::min<int>(phyPage().u8(kPhyCount), read);
}

std::unique_ptr<SASPhy> ZyrProtocolSpecificPort::getPhy(std::uint8_t index) const {
    const ByteView phy = descriptor(index);
    if (phy.empty()) return nullptr;

    SASPhy::Properties properties{
        .SASaddress = sasAddressAt(phy, kAddress),
        .attachedPhyID = phy.u8(kAttachedPhyID),
        .attachedSASaddress = sasAddressAt(phy, kAttachedAddress),
        .attachedInitiatorProtocols = protocolsAt(phy, kAttachedInitiator),
        .attachedTargetProtocols = protocolsAt(phy, kAttachedTarget),
        .attachedDeviceType = EnumSASDeviceType{attachedType(phy)},
        .negPhyLinkRate = EnumSASNegotiatedLinkRate{negotiatedRate(phy)},
    };
    setRateLimits(properties, phy.u8(kMinimumRates), phy.u8(kMaximumRates));
    return std::make_unique<SASPhy>(phy.u8(kPhyID), properties);
}

int ZyrProtocolSpecificPort::getCurrentSpeed() const {
    for (int i = 0; !descriptor(i).empty(); ++i) {
        const ByteView phy = descriptor(i);
        if (sasAddressAt(phy, kAddress).view() != sasAddress_.view()) continue;
        if (negotiatedRate(phy) == kRate1500) return codeOf(EnumSpeed::SAS1500);
        if (negotiatedRate(phy) == kRate3000) return codeOf(EnumSpeed::SAS3000);
    }
    return codeOf(EnumSpeed::Unset);
}

void ZyrProtocolSpecificPort::issueModeSense(std::uint8_t page, std::uint8_t subpage,
                                             std::size_t length, const char* title) {
    issue(toDevice(ModePage::sense(page, length).subpage(subpage), Direction::In, length),
          {.request = {title, kBriefDump}});
}

void ZyrProtocolSpecificPort::tracePage0(const char* operation) const {
    if (!isOn(Diagnostic::Replies)) return;
    std::fprintf(stderr, "ZyrProtocolSpecificPort (%s) output buffer, itnlt = %04x\n", operation,
                 getITNexusLossTime());
    hexDump(stderr, reply().sub(0, kBriefDump));
}

ByteView ZyrProtocolSpecificPort::descriptor(int index) const {
    const std::size_t offset = kFirstDescriptor + index * kDescriptorSize;
    if (index >= getPhyCount() || !phyPage().holds(offset, kDescriptorSize)) return {};
    return phyPage().sub(offset, kDescriptorSize);
}
