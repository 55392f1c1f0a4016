#include "transport/metadata/ZyrMetaData.h"

#include <algorithm>

#include "foundation/Diagnostics.h"

ZyrMetaData::ZyrMetaData(int length, std::uint8_t slots)
    : bytes_(storage_.data(), std::clamp(length, 0, kMaxLength)), slots_(slots) {
    diagnose(Diagnostic::Construction, "Constructing ZyrMetaData object\n");
}

ZyrMetaData::ZyrMetaData(const ZyrMetaData& other)
    : storage_(other.storage_), bytes_(storage_.data(), other.bytes_.size()), slots_(other.slots_) {
    diagnose(Diagnostic::Construction, "Copy constructing ZyrMetaData object\n");
}

ZyrMetaData::~ZyrMetaData() {
    diagnose(Diagnostic::Destruction, "Destructing ZyrMetaData object\n");
}

ZyrStoredMember* ZyrMetaData::getStoredMember(int index) {
    const MutableByteView bytes = entry(index);
    return bytes.empty() ? nullptr : &views_[index].emplace(bytes);
}

void ZyrMetaData::setSD_Alias(std::string_view name) {
    bytes_.setText(kAlias, kTextSize, name.substr(0, name.find('\0')));
}

bool ZyrMetaData::hasTotalBlocksHigh() const {
    const int entriesInUse = getSD_NumMembers() + (getSD_SpareCnt() > 0 ? 1 : 0);
    return reachesTotalBlocksHigh() && entriesInUse <= kSharedEntry;
}

std::uint32_t ZyrMetaData::getSD_TotalBlocksHigh() const {
    return hasTotalBlocksHigh() ? getExtMD().le32(kTotalBlocksHigh) : 0;
}

void ZyrMetaData::setSD_TotalBlocksHigh(std::uint32_t value) {
    if (hasTotalBlocksHigh()) getExtMD().setLe32(kTotalBlocksHigh, value);
}

MutableByteView ZyrMetaData::entry(int index) const {
    if (index < 0 || index >= kMaxEntries) return {};
    const std::size_t offset = kEntries + ZyrStoredMember::kSize * index;
    if (!bytes_.holds(offset, ZyrStoredMember::kSize)) return {};
    return bytes_.sub(offset, ZyrStoredMember::kSize);
}

bool ZyrMetaData::reachesTotalBlocksHigh() const {
    return bytes_.holds(kTotalBlocksHigh, sizeof(std::uint32_t));
}
