#pragma once

#include <cstddef>
#include <cstdint>
#include <map>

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

/// Hands out the descriptors of the additional element status page to the elements. One that gives
/// an element index goes to that element, whatever its place in the page; this way an enclosure may
/// describe other elements than slots, such as its SAS expanders, before them. One without goes to
/// the next slot that has none of its own, in page order.
class SESSlotDescriptorReader {
public:
    explicit SESSlotDescriptorReader(ByteView page);

    /// To be called at the start of each element type: some enclosures put an empty descriptor
    /// there.
    void skipOverallDescriptor();

    /// The descriptor of the slot that has this element index, which counts the elements of all
    /// types in the order of the configuration page, overall elements not included. A descriptor
    /// that is not wholly there comes back empty, and so is not a SAS one.
    SESSlotDescriptor forSlot(std::uint32_t elementIndex);

private:
    /// Passes over the descriptors with an element index, which are not handed out in order.
    void skipIndexed();

    ByteView rest_;
    std::map<std::uint32_t, ByteView> indexed_;
};
