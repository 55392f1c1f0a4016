// Building the elements from the status, descriptor and additional status pages.

#include <string>

#include "RaidModel/Interface/enclosure/elements/SESArrayDeviceSAS.h"
#include "RaidModel/Interface/enclosure/elements/SESDeviceSAS.h"
#include "RaidModel/Interface/enclosure/pages/SESDescriptorReader.h"
#include "RaidModel/Interface/enclosure/ses/SES2EnclosureDevice.h"
#include "RaidModel/Interface/sas/SASPhy.h"

namespace {

// The page has no link rates; every slot's phy is given this one.
constexpr EnumSASHardwareLinkRate kThreeGigabits{9};

Owned<SASPhy> makePhy(const SESPhyDescriptor& phy) {
    const SASPhy::Properties properties{
        .SASaddress = identifierText(phy.address().be64(0)).view(),
        .attachedSASaddress = identifierText(phy.attachedAddress().be64(0)).view(),
        .hwMinPhyLinkRate = kThreeGigabits,
        .hwMaxPhyLinkRate = kThreeGigabits,
    };
    return makeOwned<SASPhy>(phy.phyID(), properties);
}

template <typename Plain, typename SAS>
Owned<SESElement> makeSlot(std::uint32_t status, const std::string& text,
                           const SESSlotDescriptor& slot) {
    if (!slot.isSAS()) return makeOwned<Plain>(status, text, SESProtocol::None);

    auto element = makeOwned<SAS>(status, text, slot.notAllPhys(), slot.eip(), slot.invalid(),
                                  slot.elementIndex(), slot.descriptorType(), slot.bayNumber(),
                                  slot.phyCount());
    if (!element) return nullptr;
    for (std::uint32_t i = 0; i < slot.phyCount(); ++i) {
        if (i == 0) element->setPhy0(slot.phy(i).address());
        if (i == 1) element->setPhy1(slot.phy(i).address());
        auto phy = makePhy(slot.phy(i));
        if (!phy) return nullptr;
        element->addChild(phy.release());
    }
    return element;
}

/// Null when memory runs out. Only slots take a descriptor from `slots`.
Owned<SESElement> makeElement(SESElementType type, std::uint32_t index, std::uint32_t status,
                              const std::string& text, SESSlotDescriptorReader& slots) {
    switch (type) {
        case SESElementType::DeviceSlot:
            return makeSlot<SESDevice, SESDeviceSAS>(status, text, slots.forSlot(index));
        case SESElementType::ArrayDeviceSlot:
            return makeSlot<SESArrayDevice, SESArrayDeviceSAS>(status, text, slots.forSlot(index));
        default: return makeOwned<SESElement>(status, text, type);
    }
}

}  // namespace

void SES2EnclosureDevice::initSESData() {
    if (statusPage_.empty()) return;

    SESDescriptorReader texts(descriptorPage_.view());
    SESSlotDescriptorReader slots(additionalStatusPage_.view());
    ByteView statuses = statusPage_.view().sub(SESPage::kHeaderSize);
    std::uint32_t elementIndex = 0;  // hidden elements count too

    for (const auto& header : types_.headers) {
        // In each page a type starts with an entry for its elements as a whole.
        texts.next();
        slots.skipOverallDescriptor();
        for (std::size_t i = 1; i <= header.possibleElements; ++i, ++elementIndex) {
            const std::uint32_t status = statuses.le32(i * SESElementStatus::kSize);
            const std::string text(texts.next());
            if (header.type() == SESElementType::Hidden) continue;

            auto element = makeElement(header.type(), elementIndex, status, text, slots);
            if (!element) return;
            addChild(element.release());
        }
        statuses = statuses.sub(header.runSize());
    }
    indexSlots();
    sesDataValid_ = true;
}
