#include "RaidModel/Interface/enclosure/pages/SESSlotDescriptor.h"

#include <algorithm>

namespace {

constexpr std::size_t kFlags = 0, kLength = 1, kUncounted = 2, kOverallSize = 4;
constexpr std::uint8_t kInvalid = 0x80, kEIP = 0x10, kProtocol = 0x0F;

// Only with an element index
constexpr std::size_t kElementIndex = 3, kBayNumber = 7;

// The fields that the element index moves
struct Layout {
    std::size_t phyCount, sasFlags, firstPhy;
};
constexpr Layout kPlain{2, 3, 4}, kIndexed{4, 5, 8};

constexpr std::uint8_t kNotAllPhys = 0x01;
constexpr int kDescriptorTypeShift = 6;

const Layout& layoutOf(const SESSlotDescriptor& slot) { return slot.eip() ? kIndexed : kPlain; }

/// The size of the first descriptor of `rest`, which may be more than `rest` holds.
std::size_t sizeOfFirst(ByteView rest) { return kUncounted + rest.u8(kLength); }

/// An overall descriptor is too short to give an element index.
bool isIndexed(ByteView rest) {
    return rest.flag(kFlags, kEIP) && sizeOfFirst(rest) > kOverallSize;
}

}  // namespace

bool SESSlotDescriptor::isSAS() const {
    return (bytes_.u8(kFlags) & kProtocol) == codeOf(SESProtocol::SAS);
}

bool SESSlotDescriptor::notAllPhys() const {
    return bytes_.flag(layoutOf(*this).sasFlags, kNotAllPhys);
}

bool SESSlotDescriptor::eip() const { return bytes_.flag(kFlags, kEIP); }

bool SESSlotDescriptor::invalid() const { return eip() && bytes_.flag(kFlags, kInvalid); }

std::uint32_t SESSlotDescriptor::elementIndex() const {
    return eip() ? bytes_.u8(kElementIndex) : MAX_LONG;
}

EnumSESAdditionalElementDescriptorTypes SESSlotDescriptor::descriptorType() const {
    using Type = EnumSESAdditionalElementDescriptorTypes;
    return eip() ? static_cast<Type>(bytes_.u8(kIndexed.sasFlags) >> kDescriptorTypeShift)
                 : Type::Slot;
}

std::uint32_t SESSlotDescriptor::bayNumber() const {
    return eip() ? bytes_.u8(kBayNumber) : MAX_LONG;
}

std::uint32_t SESSlotDescriptor::phyCount() const {
    const Layout& layout = layoutOf(*this);
    const std::size_t room = bytes_.sub(layout.firstPhy).size() / SESPhyDescriptor::kSize;
    return std::min<std::size_t>(bytes_.u8(layout.phyCount), room);
}

SESPhyDescriptor SESSlotDescriptor::phy(std::size_t index) const {
    return SESPhyDescriptor(bytes_.sub(layoutOf(*this).firstPhy + index * SESPhyDescriptor::kSize));
}

SESSlotDescriptorReader::SESSlotDescriptorReader(ByteView page) : rest_(SESPage(page).body()) {
    for (ByteView rest = rest_; rest.holds(0, sizeOfFirst(rest));
         rest = rest.sub(sizeOfFirst(rest))) {
        if (isIndexed(rest)) {
            indexed_.try_emplace(rest.u8(kElementIndex), rest.sub(0, sizeOfFirst(rest)));
        }
    }
}

void SESSlotDescriptorReader::skipIndexed() {
    while (rest_.holds(0, sizeOfFirst(rest_)) && isIndexed(rest_)) {
        rest_ = rest_.sub(sizeOfFirst(rest_));
    }
}

void SESSlotDescriptorReader::skipOverallDescriptor() {
    skipIndexed();
    if (sizeOfFirst(rest_) == kOverallSize) rest_ = rest_.sub(kOverallSize);
}

SESSlotDescriptor SESSlotDescriptorReader::forSlot(std::uint32_t elementIndex) {
    if (const auto found = indexed_.find(elementIndex); found != indexed_.end()) {
        return SESSlotDescriptor(found->second);
    }
    skipIndexed();
    const std::size_t size = sizeOfFirst(rest_);
    const ByteView descriptor = rest_.holds(0, size) ? rest_.sub(0, size) : ByteView();
    rest_ = rest_.sub(size);
    return SESSlotDescriptor(descriptor);
}
