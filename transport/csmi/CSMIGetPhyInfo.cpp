#include "transport/csmi/CSMIGetPhyInfo.h"

#include <memory>

#include "RaidModel/Interface/sas/SASPhy.h"
#include "transport/SasFields.h"

namespace {

constexpr std::size_t kFirstEntry = 24, kEntrySize = 64;

// CSMI_SAS_PHY_ENTITY, which begins with the phy's own identify frame.
constexpr std::size_t kNegotiatedRate = 29, kMinimumRates = 30, kMaximumRates = 31,
                      kChangeCount = 32, kAttachedFrame = 36;

// An identify frame.
constexpr std::size_t kDeviceType = 0, kInitiatorProtocols = 2, kTargetProtocols = 3, kAddress = 12,
                      kPhyID = 20;
constexpr std::uint8_t kEndDevice = 0x10, kEdgeExpander = 0x20, kFanoutExpander = 0x30;

EnumSASDeviceType deviceType(ByteView frame) {
    switch (frame.u8(kDeviceType)) {
        case kEndDevice: return EnumSASDeviceType::EndDevice;
        case kEdgeExpander: return EnumSASDeviceType::EdgeExpander;
        case kFanoutExpander: return EnumSASDeviceType::FanoutExpander;
        default: return EnumSASDeviceType::None;
    }
}

}  // namespace

std::unique_ptr<SASPhy> CSMIGetPhyInfo::getPhy(std::uint8_t index) const {
    const ByteView phy = reply().sub(kFirstEntry + index * kEntrySize, kEntrySize);
    if (index >= getPhyCount() || phy.empty()) return nullptr;

    const ByteView attached = phy.sub(kAttachedFrame);
    SASPhy::Properties properties{
        .SASaddress = sasAddressAt(phy, kAddress),
        .initiatorProtocols = phy.u8(kInitiatorProtocols),
        .targetProtocols = phy.u8(kTargetProtocols),
        .attachedPhyID = attached.u8(kPhyID),
        .attachedSASaddress = sasAddressAt(attached, kAddress),
        .attachedInitiatorProtocols = attached.u8(kInitiatorProtocols),
        .attachedTargetProtocols = attached.u8(kTargetProtocols),
        .attachedDeviceType = deviceType(attached),
        .negPhyLinkRate = EnumSASNegotiatedLinkRate{phy.u8(kNegotiatedRate)},
        .phyChangeCount = phy.u8(kChangeCount),
    };
    setRateLimits(properties, phy.u8(kMinimumRates), phy.u8(kMaximumRates));
    return std::make_unique<SASPhy>(index, properties);
}
