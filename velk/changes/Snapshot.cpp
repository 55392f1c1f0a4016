#include "velk/changes/Snapshot.h"

#include <string_view>

#include "foundation/MutableByteView.h"
#include "velk/changes/DriveIdentity.h"

namespace {

constexpr std::string_view kOwnMagic = "VELK";
constexpr std::uint32_t kOwnVersion = 1;
constexpr std::size_t kWordSize = sizeof(std::uint32_t);
constexpr std::size_t kIdentitySize = SnapshotRecord::kMaxMembers * kWordSize;
static_assert(kIdentitySize >= kMaxIdentity, "a drive's identity must fit its words");

enum Header : std::size_t {
    kMagic = 0,
    kFirstRecord = 4,
    kVersion = 8,
    kRecordCount = 12,
    kTotalSize = 16,
    kHeaderSize = 1024,
};

enum Record : std::size_t {
    kType = 0,
    kPathLength = 4,
    kMetadataLength = 8,
    kInterfaces = 12,
    kIdentity = kInterfaces,
    kWriteCache = 92,
    kPath = 96,
    kMetadata = kPath + _LDTree::kSize,
};

// In the first word of the identity, where no printable text can begin: the drive gave none. An
// older reader takes it for an identity that no drive has, and writes the record nowhere.
constexpr std::uint32_t kIdentityUnread = 0x7F;

// A reader looks at the first record's type, whether or not there is a record.
constexpr std::size_t kSmallestBuffer = kHeaderSize + kWordSize;

std::size_t storedSize(const SnapshotRecord& record) { return kMetadata + record.metadata.size(); }

void encodeRecord(const SnapshotRecord& record, MutableByteView bytes) {
    bytes.setLe32(kType, codeOf(record.type));
    bytes.setLe32(kPathLength, _LDTree::kSize);
    bytes.setLe32(kMetadataLength, record.metadata.size());
    for (std::size_t i = 0; i < SnapshotRecord::kMaxMembers; ++i) {
        bytes.setLe32(kInterfaces + i * kWordSize, record.interfaceOf(i));
    }
    if (record.isIdentityUnread) {
        bytes.sub(kIdentity, kIdentitySize).fill(0);
        bytes.setLe32(kIdentity, kIdentityUnread);
    } else if (!record.identity.empty()) {
        bytes.setText(kIdentity, kIdentitySize, record.identity);
    }
    bytes.setLe32(kWriteCache, codeOf(record.writeCache));
    bytes.setBytes(kPath, record.path.bytes());
    bytes.setBytes(kMetadata, record.metadata);
}

// A snapshot taken without identities leaves these words as a drive record's interface types, which
// are unset; a text of printable characters can be neither that nor zeros.
std::string identityIn(ByteView bytes) {
    bool isUnset = true, isZero = true;
    for (std::size_t i = 0; i < SnapshotRecord::kMaxMembers; ++i) {
        const std::uint32_t word = bytes.le32(kInterfaces + i * kWordSize);
        isUnset = isUnset && word == MAX_LONG;
        isZero = isZero && word == 0;
    }
    if (isUnset || isZero) return {};
    return std::string(bytes.text(kIdentity, kIdentitySize));
}

std::optional<SnapshotRecord> decodeRecord(ByteView bytes) {
    const auto type = static_cast<SnapshotRecord::Type>(bytes.le32(kType));
    const std::uint32_t length = bytes.le32(kMetadataLength);
    if (type != SnapshotRecord::Type::Drive && type != SnapshotRecord::Type::Unit) return {};
    if (bytes.le32(kPathLength) != _LDTree::kSize || !bytes.holds(kMetadata, length)) return {};

    const ByteView metadata = bytes.sub(kMetadata, length);
    SnapshotRecord record{
        .type = type,
        .path = _LDTree::read(bytes.sub(kPath)),
        .metadata = {metadata.begin(), metadata.end()},
        .writeCache = static_cast<EnumHardDriveCacheMode>(bytes.le32(kWriteCache)),
    };
    if (type == SnapshotRecord::Type::Drive) {
        record.isIdentityUnread = bytes.le32(kIdentity) == kIdentityUnread;
        if (!record.isIdentityUnread) record.identity = identityIn(bytes);
        return record;
    }
    for (std::size_t i = 0; i < SnapshotRecord::kMaxMembers; ++i) {
        record.interfaces.push_back(
            static_cast<EnumChannelType>(bytes.le32(kInterfaces + i * kWordSize)));
    }
    return record;
}

}  // namespace

std::vector<std::uint8_t> encodeSnapshot(const std::vector<SnapshotRecord>& records) {
    std::vector<std::uint8_t> snapshot(kHeaderSize);
    for (const SnapshotRecord& record : records) {
        const std::size_t offset = snapshot.size();
        snapshot.resize(offset + storedSize(record));
        encodeRecord(record, MutableByteView(snapshot).sub(offset));
    }

    const MutableByteView header(snapshot);
    header.setText(kMagic, kOwnMagic.size(), kOwnMagic);
    header.setLe32(kFirstRecord, kHeaderSize);
    header.setLe32(kVersion, kOwnVersion);
    header.setLe32(kRecordCount, records.size());
    header.setLe32(kTotalSize, snapshot.size());
    return snapshot;
}

std::string pathText(const _LDTree& path) {
    std::string elements;
    for (const std::uint8_t element : path.elements()) {
        if (!elements.empty()) elements += ' ';
        elements += std::to_string(element);
    }
    return elements;
}

std::optional<std::vector<SnapshotRecord>> decodeSnapshot(ByteView bytes) {
    if (bytes.size() < kSmallestBuffer || bytes.text(kMagic, kOwnMagic.size()) != kOwnMagic) {
        return {};
    }

    std::vector<SnapshotRecord> records;
    ByteView rest = bytes.sub(kHeaderSize);
    while (records.size() < bytes.le32(kRecordCount)) {
        std::optional<SnapshotRecord> record = decodeRecord(rest);
        if (!record) return {};
        rest = rest.sub(storedSize(*record));
        records.push_back(std::move(*record));
    }
    return records;
}
