#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "RaidModel/Interface/RaidObject.h"
#include "RaidModel/Interface/enclosure/pages/SESSlotDescriptor.h"

/// Adds the SAS additional status to `Slot`, which is SESDevice or SESArrayDevice. The phys of the
/// device in the slot are the element's children.
template <typename Slot>
class SESSASSlot : public Slot {
public:
    SESSASSlot(std::uint32_t status, std::string descriptor, bool notAllPhys, bool eip,
               bool invalid, std::uint32_t elementIndex,
               EnumSESAdditionalElementDescriptorTypes descriptorType, std::uint32_t bayNumber,
               std::uint32_t numberOfPhys);
    /// Rebuilds the element and its phys, and leaves the parser on the element's end.
    explicit SESSASSlot(SimpleXmlParser& parser);

    void writeTo(Writer* writer) const override;
    void descendantAdded(RaidObject* descendant) override;
    using Slot::build;
    virtual void build(SimpleXmlParser& parser);

    /// Without an element index there is no bay number, and it reads as MAX_LONG.
    bool isEIP() const { return details_.eip; }
    std::uint32_t getBayNumber() const { return details_.bayNumber; }

    const std::vector<SASPhy*>& phys() const { return phys_; }
    std::uint32_t getNumSASPhys() const { return phys_.size(); }
    SASPhy* getSASPhy(std::uint32_t i) const { return entryAt(phys_, i); }

    /// The SAS addresses of the first two phy descriptors, as the page has them.
    void setPhy0(ByteView address) { address.copyTo(phy0_.data(), phy0_.size()); }
    void setPhy1(ByteView address) { address.copyTo(phy1_.data(), phy1_.size()); }

private:
    struct Details {
        bool notAllPhys = false;
        bool eip = false;
        bool invalid = false;
        std::uint32_t elementIndex = MAX_LONG;
        EnumSESAdditionalElementDescriptorTypes descriptorType{};
        std::uint32_t bayNumber = MAX_LONG;
        std::uint32_t numberOfPhys = 0;
    };

    Details details_;
    std::array<std::uint8_t, SESPhyDescriptor::kAddressSize> phy0_{}, phy1_{};
    std::vector<SASPhy*> phys_;
};
