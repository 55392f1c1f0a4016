#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "foundation/MutableByteView.h"
#include "transport/metadata/ZyrStoredMember.h"

/// The RAID metadata record in the reserved sectors of an array member or a hot spare: a head that
/// describes the array, then one entry for each member. Owns its bytes, which start as zeros.
class ZyrMetaData {
public:
    /// Of the signature and of the alias.
    static constexpr std::size_t kTextSize = 16;
    static constexpr int kMaxEntries = 16;
    /// The entry whose last four bytes are also the place of SD_TotalBlocksHigh.
    static constexpr int kSharedEntry = 7;

    /// What the library signs its records with.
    static constexpr std::string_view kOwnSignature = "QUORVEX ARRAY";

    /// Of LR_RedundancyType.
    enum Redundancy : std::uint16_t { kPlain = 0, kMirrored = 1 };
    /// Stripes are recorded in blocks.
    static constexpr int kBlocksPerKiB = 2;

    /// A bit of SH_VelkFlags: the running verification also repairs.
    static constexpr std::uint8_t kSynchronizing = 0x01;
    /// The SD_CheckpointActivity of an unfinished rebuild.
    static constexpr std::uint8_t kRebuildActivity = 2;

    /// `length` bytes with `slots` member entries, both as the controller lays its records out.
    ZyrMetaData(int length, std::uint8_t slots);
    ZyrMetaData(const ZyrMetaData& other);
    ZyrMetaData& operator=(const ZyrMetaData&) = delete;
    ~ZyrMetaData();

    ByteView getMD() const { return bytes_; }
    MutableByteView getMD() { return bytes_; }

    /// The same bytes, taken as a record with the 64-bit extension.
    ByteView getExtMD() const { return bytes_; }
    MutableByteView getExtMD() { return bytes_; }

    /// Entry `index`, or null unless it lies wholly inside the record. The entry after the members
    /// is the dedicated spare's, so `index` may exceed the slots. The record owns the view, which
    /// lasts until the next call for the same index.
    ZyrStoredMember* getStoredMember(int index);

    /// Replaces the whole record; what `source` lacks becomes zero.
    void copyFrom(ByteView source) { source.copyTo(bytes_.data(), bytes_.size()); }
    void copyTo(MutableByteView target) const { target.setBytes(0, bytes_); }
    void clear() { bytes_.fill(0); }

    /// Lists the fields and the entries on standard error.
    void print() const;

    /// The texts end at their first NUL or after kTextSize characters, and are not terminated.
    std::string_view getSH_Signature() const { return bytes_.text(kSignature, kTextSize); }
    void setSH_Signature(std::string_view text) { bytes_.setText(kSignature, kTextSize, text); }
    std::string_view getSD_Alias() const { return bytes_.text(kAlias, kTextSize); }
    void setSD_Alias(std::string_view name);

    bool hasOwnSignature() const { return getSH_Signature().starts_with(kOwnSignature); }

    /// The high half of the size shares its place with entry 7. Where that entry is in use, or the
    /// record ends before it, it reads 0 and is not written: set the member and spare counts first.
    bool hasTotalBlocksHigh() const;
    std::uint32_t getSD_TotalBlocksHigh() const;
    void setSD_TotalBlocksHigh(std::uint32_t value);

    std::uint8_t getSH_Version() const { return bytes_.u8(kVersion); }
    void setSH_Version(std::uint8_t value) { bytes_.setU8(kVersion, value); }
    std::uint8_t getSH_Revision() const { return bytes_.u8(kRevision); }
    void setSH_Revision(std::uint8_t value) { bytes_.setU8(kRevision, value); }
    std::uint8_t getSH_SpareFlag() const { return bytes_.u8(kSpareFlag); }
    void setSH_SpareFlag(std::uint8_t value) { bytes_.setU8(kSpareFlag, value); }
    std::uint8_t getSH_VelkFlags() const { return bytes_.u8(kVelkFlags); }

    std::uint32_t getSD_ArrayId() const { return bytes_.le32(kArrayId); }
    void setSD_ArrayId(std::uint32_t value) { bytes_.setLe32(kArrayId, value); }
    std::uint32_t getSD_Timestamp() const { return bytes_.le32(kTimestamp); }
    void setSD_Timestamp(std::uint32_t value) { bytes_.setLe32(kTimestamp, value); }
    std::uint32_t getSD_TotalBlocks() const { return bytes_.le32(kTotalBlocks); }
    void setSD_TotalBlocks(std::uint32_t value) { bytes_.setLe32(kTotalBlocks, value); }
    std::uint32_t getSD_CheckpointLba() const { return bytes_.le32(kCheckpointLba); }
    void setSD_CheckpointLba(std::uint32_t value) { bytes_.setLe32(kCheckpointLba, value); }
    std::uint32_t getSD_VerifyDate() const { return bytes_.le32(kVerifyDate); }
    void setSD_VerifyDate(std::uint32_t value) { bytes_.setLe32(kVerifyDate, value); }
    std::uint32_t getSD_RecreateDate() const { return bytes_.le32(kRecreateDate); }
    void setSD_RecreateDate(std::uint32_t value) { bytes_.setLe32(kRecreateDate, value); }
    std::uint16_t getSD_MemberIndex() const { return bytes_.le16(kMemberIndex); }
    void setSD_MemberIndex(std::uint16_t value) { bytes_.setLe16(kMemberIndex, value); }
    std::uint16_t getSD_NumMembers() const { return bytes_.le16(kNumMembers); }
    void setSD_NumMembers(std::uint16_t value) { bytes_.setLe16(kNumMembers, value); }
    std::uint16_t getSD_NumHeads() const { return bytes_.le16(kNumHeads); }
    void setSD_NumHeads(std::uint16_t value) { bytes_.setLe16(kNumHeads, value); }
    std::uint16_t getSD_NumSPT() const { return bytes_.le16(kNumSPT); }
    void setSD_NumSPT(std::uint16_t value) { bytes_.setLe16(kNumSPT, value); }
    std::uint16_t getSD_NumCylinders() const { return bytes_.le16(kNumCylinders); }
    void setSD_NumCylinders(std::uint16_t value) { bytes_.setLe16(kNumCylinders, value); }
    std::uint16_t getSD_DataStripe() const { return bytes_.le16(kDataStripe); }
    void setSD_DataStripe(std::uint16_t value) { bytes_.setLe16(kDataStripe, value); }
    std::uint8_t getSD_PhysDriveIndex() const { return bytes_.u8(kPhysDriveIndex); }
    void setSD_PhysDriveIndex(std::uint8_t value) { bytes_.setU8(kPhysDriveIndex, value); }
    std::uint8_t getSD_CheckpointActivity() const { return bytes_.u8(kCheckpointActivity); }
    void setSD_CheckpointActivity(std::uint8_t value) { bytes_.setU8(kCheckpointActivity, value); }
    std::uint8_t getSD_SpareCnt() const { return bytes_.u8(kSpareCnt); }
    void setSD_SpareCnt(std::uint8_t value) { bytes_.setU8(kSpareCnt, value); }
    std::uint8_t getSD_IVRPriority() const { return bytes_.u8(kIVRPriority); }
    void setSD_IVRPriority(std::uint8_t value) { bytes_.setU8(kIVRPriority, value); }
    std::uint32_t getSD_RCTBL_LBA() const { return bytes_.le32(kRctblLba); }
    void setSD_RCTBL_LBA(std::uint32_t value) { bytes_.setLe32(kRctblLba, value); }
    std::uint32_t getSD_SpareDriveMagic() const { return bytes_.le32(kSpareDriveMagic); }
    void setSD_SpareDriveMagic(std::uint32_t value) { bytes_.setLe32(kSpareDriveMagic, value); }

    std::uint16_t getLR_RedundancyStripe() const { return bytes_.le16(kRedundancyStripe); }
    void setLR_RedundancyStripe(std::uint16_t value) { bytes_.setLe16(kRedundancyStripe, value); }
    std::uint16_t getLR_RedundancyType() const { return bytes_.le16(kRedundancyType); }
    void setLR_RedundancyType(std::uint16_t value) { bytes_.setLe16(kRedundancyType, value); }
    std::uint8_t getLR_RedundancyState() const { return bytes_.u8(kRedundancyState); }
    void setLR_RedundancyState(std::uint8_t value) { bytes_.setU8(kRedundancyState, value); }
    std::uint8_t getLR_RedundancySubstate() const { return bytes_.u8(kRedundancySubstate); }
    void setLR_RedundancySubstate(std::uint8_t value) { bytes_.setU8(kRedundancySubstate, value); }
    std::uint8_t getLR_Dirty() const { return bytes_.u8(kDirty); }
    void setLR_Dirty(std::uint8_t value) { bytes_.setU8(kDirty, value); }

private:
    enum Offset : std::size_t {
        kSignature = 0x00,
        kVersion = 0x10,
        kRevision = 0x11,
        kSpareFlag = 0x12,
        kVelkFlags = 0x13,
        kAlias = 0x14,
        kArrayId = 0x24,
        kTimestamp = 0x28,
        kTotalBlocks = 0x2C,
        kCheckpointLba = 0x30,
        kVerifyDate = 0x34,
        kRecreateDate = 0x38,
        kMemberIndex = 0x3C,
        kNumMembers = 0x3E,
        kNumHeads = 0x40,
        kNumSPT = 0x42,
        kNumCylinders = 0x44,
        kDataStripe = 0x46,
        kPhysDriveIndex = 0x48,
        kCheckpointActivity = 0x49,
        kSpareCnt = 0x4A,
        kIVRPriority = 0x4B,
        kRctblLba = 0x4C,
        kSpareDriveMagic = 0x50,
        kRedundancyStripe = 0x54,
        kRedundancyType = 0x56,
        kRedundancyState = 0x58,
        kRedundancySubstate = 0x59,
        kDirty = 0x5A,
        kEntries = 0x5C,
        kTotalBlocksHigh = 0xF8,
    };

    /// Empty unless the whole entry is there.
    MutableByteView entry(int index) const;
    bool reachesTotalBlocksHigh() const;

    /// That of a record with the most slots that a controller can report, and the 64-bit extension.
    static constexpr int kMaxLength = 132 + ZyrStoredMember::kSize * UINT8_MAX;

    // Not on the heap, so that a shortage cannot strike halfway through a change of the drives.
    std::array<std::uint8_t, kMaxLength> storage_{};
    MutableByteView bytes_;
    std::uint8_t slots_;
    std::array<std::optional<ZyrStoredMember>, kMaxEntries> views_;
};
