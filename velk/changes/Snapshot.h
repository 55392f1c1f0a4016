#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "foundation/ByteView.h"
#include "foundation/Enums.h"
#include "foundation/LDTree.h"

/// What a configuration snapshot keeps of one drive, array or spare.
struct SnapshotRecord {
    enum class Type : std::uint32_t {
        Drive = 0,  ///< To be written back to the drive at the path.
        Unit = 1,   ///< An array, a spare or a single drive, to be made anew on whatever fits.
    };
    static constexpr std::size_t kMaxMembers = 20;

    Type type = Type::Drive;
    _LDTree path{};
    std::vector<std::uint8_t> metadata{};
    /// The interface type of each member's drive, as far as known.
    std::vector<EnumChannelType> interfaces{};
    /// Of an array's last member.
    EnumHardDriveCacheMode writeCache = EnumHardDriveCacheMode::Enabled;
    /// Of a drive record: what the drive said it was when it was saved, in the words that the
    /// interface types of a unit's members take. Empty where it gave nothing, and in a snapshot
    /// taken without identities.
    std::string identity{};
    /// Of a drive record: the drive was asked what it is and gave nothing, so the record cannot
    /// prove where it belongs. A snapshot taken without identities does not set it.
    bool isIdentityUnread = false;

    /// MAX_LONG for a member that has none.
    std::uint32_t interfaceOf(std::size_t member) const {
        return member < interfaces.size() ? codeOf(interfaces[member]) : MAX_LONG;
    }
};

/// The stored form: a header of 1024 bytes, then the records back to back.
std::vector<std::uint8_t> encodeSnapshot(const std::vector<SnapshotRecord>& records);

/// A path as the entries of a snapshot and a restore name it: its elements in decimal, by blanks.
std::string pathText(const _LDTree& path);

/// Nothing unless `bytes` is a snapshot whose records are all whole and of a known type.
std::optional<std::vector<SnapshotRecord>> decodeSnapshot(ByteView bytes);
