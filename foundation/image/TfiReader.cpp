#include "foundation/image/TfiReader.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "foundation/Unset.h"
#include "foundation/image/ImageFile.h"

namespace {

constexpr std::string_view kSignature = "Quorvex Target Flash Image";

/// The file that is opened must go on for this many bytes after its header.
constexpr std::uint32_t kLeastData = 4;

constexpr std::uint32_t kMaxParts = 99;

/// `path` with `number` in place of the last characters before its extension. Only the file's own
/// name changes, never a folder's.
std::optional<std::string> partPath(std::string path, std::uint32_t number) {
    const std::string digits = std::to_string(number);
    const std::size_t slash = path.rfind('/');
    const std::size_t name = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t dot = path.rfind('.');
    if (dot == std::string::npos || dot < name + digits.size()) return std::nullopt;

    digits.copy(&path[dot - digits.size()], digits.size());
    return path;
}

}  // namespace

TfiReader::TfiReader(const char* path) {
    ImageFile file(path);
    if (file.size() < kHeaderSize + kLeastData || !file.read(0, header_)) return;
    if (!isHeaderSound()) return;

    const bool split = static_cast<std::int32_t>(getHeaderTotalChunks()) > 1;
    Buffer contents = split ? joinParts(path) : file.readStart(getHeaderFileLen());

    const std::uint32_t sum = byteSum(contents.view());
    if (sum == getHeaderChecksum() || sum == ~getHeaderAntidote()) contents_ = std::move(contents);
}

bool TfiReader::isHeaderSound() const {
    if (getHeaderSignature() != kSignature || getHeaderFileLen() < kHeaderSize) return false;
    for (std::uint32_t i = 0; i < listedImages(); ++i) {
        // An image without a rule is never sent, and its entry may hold anything.
        if (isSet(getImageRule(i)) && !liesWithinFile(i)) return false;
    }
    return true;
}

// Each part repeats a header, which is skipped. The parts are measured before any memory is taken.
Buffer TfiReader::joinParts(const char* path) const {
    if (getHeaderTotalChunks() > kMaxParts) return {};

    std::vector<ImageFile> parts;
    std::uint64_t length = kHeaderSize;
    for (std::uint32_t number = 1; number <= getHeaderTotalChunks(); ++number) {
        const std::optional<std::string> name = partPath(path, number);
        if (!name) return {};
        ImageFile part(name->c_str());
        if (!part.isOpen()) return {};
        if (part.size() < kHeaderSize) break;
        length += part.size() - kHeaderSize;
        parts.push_back(std::move(part));
    }
    if (length != getHeaderFileLen()) return {};

    Buffer joined(getHeaderFileLen());
    joined.mutableView().setBytes(0, header());
    MutableByteView rest = joined.mutableView().sub(kHeaderSize);
    for (ImageFile& part : parts) {
        const std::size_t share = part.size() - kHeaderSize;
        if (!part.read(kHeaderSize, rest.sub(0, share))) return {};
        rest = rest.sub(share);
    }
    return joined;
}

ByteView TfiReader::entry(std::uint32_t index) const {
    return index < kMaxImages ? header().sub(kEntries + index * kEntrySize, kEntrySize)
                              : ByteView();
}

bool TfiReader::liesWithinFile(int index) const {
    const std::uint64_t start = std::uint64_t{kHeaderSize} + entry(index).le32(kEntryOffset);
    return !entry(index).empty() && start + getImageLength(index) <= getHeaderFileLen();
}

const std::uint8_t* TfiReader::getImage(int index) const {
    if (!isChecksumValid() || !liesWithinFile(index)) return nullptr;
    return getImage() + kHeaderSize + entry(index).le32(kEntryOffset);
}

std::uint32_t TfiReader::getImageIndex(std::uint32_t type) const {
    for (std::uint32_t i = 0; i < listedImages(); ++i) {
        if (getImageType(i) == type) return i;
    }
    return MAX_LONG;
}

TfiReader::Directory TfiReader::getTfiDirectory() const {
    Directory directory;
    header().sub(kDirectory).copyTo(directory.data(), directory.size());
    return directory;
}
