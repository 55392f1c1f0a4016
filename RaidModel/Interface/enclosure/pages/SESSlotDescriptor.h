#pragma once

#include <cstddef>
#include <cstdint>

#include "RaidModel/Interface/enclosure/pages/SESPage.h"

/// One phy of the device in a SAS slot. Does not own its bytes.
class SESPhyDescriptor {
public:
    static constexpr std::size_t kSize = 28, kAddressSize = 8;

    explicit SESPhyDescriptor(ByteView bytes) : bytes_(bytes) {}

    ByteView attachedAddress() const { return bytes_.sub(kAttachedAddress, kAddressSize); }
    ByteView address() const { return bytes_.sub(kAddress, kAddressSize); }
    std::uint8_t phyID() const { return bytes_.u8(kPhyID); }

private:
    static constexpr std::size_t kAttachedAddress = 4, kAddress = 12, kPhyID = 20;
    ByteView bytes_;
};

/// One slot's descriptor in the additional element status page (0x0A). All but isSAS() speak of
/// the SAS form. Does not own its bytes.
class SESSlotDescriptor {
public:
    explicit SESSlotDescriptor(ByteView bytes) : bytes_(bytes) {}

    bool isSAS() const;
    bool notAllPhys() const;

    /// Element index present. Without it a descriptor lacks the next four fields, which then
    /// answer false, MAX_LONG, Slot and MAX_LONG.
    bool eip() const;
    bool invalid() const;
    std::uint32_t elementIndex() const;
    EnumSESAdditionalElementDescriptorTypes descriptorType() const;
    std::uint32_t bayNumber() const;

    /// As many of the announced phys as lie wholly inside the descriptor.
    std::uint32_t phyCount() const;
    SESPhyDescriptor phy(std::size_t index) const;

private:
    ByteView bytes_;
};

/// Hands out the descriptors of the additional element status page in order.
class SESSlotDescriptorReader {
public:
    explicit SESSlotDescriptorReader(ByteView page) : rest_(SESPage(page).body()) {}

    /// To be called at the start of each element type: some enclosures put an empty descriptor
    /// there.
    void skipOverallDescriptor();

    /// A descriptor that is not wholly there comes back empty, and so is not a SAS one.
    SESSlotDescriptor next();

private:
    ByteView rest_;
};
