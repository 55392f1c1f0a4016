#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "foundation/Buffer.h"

/// Loads and checks a target flash image, the firmware file of an enclosure: a header, a directory
/// and the images it lists, in one file or split over numbered files.
/// A file that fails any check leaves no image behind; the header may still have been read.
class TfiReader {
public:
    static constexpr std::uint32_t kMaxImages = 32;
    static constexpr std::uint32_t kDirectorySize = 6024;
    using Directory = std::array<std::uint8_t, kDirectorySize>;

    explicit TfiReader(const char* path);

    /// Whether the file was loaded and passed every check. Each listed image then lies within it,
    /// except those whose rule is unset.
    bool isChecksumValid() const { return !contents_.empty(); }

    /// The whole file, header first; null after a failure.
    const std::uint8_t* getImage() const { return contents_.CPtr(); }
    /// Null after a failure, and for an image that does not lie within the file.
    const std::uint8_t* getImage(int index) const;
    /// Empty where getImage() is null.
    ByteView imageBytes(int index) const { return {getImage(index), getImageLength(index)}; }

    /// As the header announces it. The directory has room for kMaxImages only.
    std::uint32_t getImageCount() const { return header().le32(kImageCount); }
    /// The first image of that type; MAX_LONG when there is none.
    std::uint32_t getImageIndex(std::uint32_t type) const;

    // An index outside the directory gives 0.
    std::uint32_t getImageRevision(int index) const { return entry(index).le32(kEntryRevision); }
    std::uint32_t getImageType(int index) const { return entry(index).le32(kEntryType); }
    std::uint32_t getImageLength(int index) const { return entry(index).le32(kEntryLength); }
    std::uint32_t getImageRule(int index) const { return entry(index).le32(kEntryRule); }

    Directory getTfiDirectory() const;
    std::uint32_t getDirectoryHeaderRevision() const { return header().le32(kDirectory); }

    // The texts lie in the reader, and one that fills its field is not terminated.
    std::string_view getHeaderSignature() const { return text(0, kBuild); }
    std::string_view getVendorID() const { return text(kVendorID, kDeviceID); }
    std::string_view getDeviceID() const { return text(kDeviceID, kDeviceVersion); }
    std::string_view getDeviceVersion() const { return text(kDeviceVersion, kMinDeviceVersion); }
    std::string_view getMinDeviceVersionToUpgradeFrom() const {
        return text(kMinDeviceVersion, kDirectory);
    }

    std::uint32_t getHeaderBuild() const { return header().le32(kBuild); }
    std::uint32_t getHeaderChecksum() const { return header().le32(kChecksum); }
    std::uint32_t getHeaderAntidote() const { return header().le32(kAntidote); }
    std::uint32_t getHeaderFileLen() const { return header().le32(kFileLength); }
    std::uint32_t getHeaderChunkNum() const { return header().le32(kChunkNumber); }
    std::uint32_t getHeaderTotalChunks() const { return header().le32(kTotalChunks); }
    std::uint32_t getHeaderRevision() const { return header().le32(kRevision); }

private:
    static constexpr std::uint32_t kBuild = 72, kChecksum = 76, kAntidote = 80, kFileLength = 84;
    static constexpr std::uint32_t kChunkNumber = 88, kTotalChunks = 92, kRevision = 96;
    static constexpr std::uint32_t kVendorID = 100, kDeviceID = 108, kDeviceVersion = 124;
    static constexpr std::uint32_t kMinDeviceVersion = 132;
    static constexpr std::uint32_t kDirectory = 268, kImageCount = 272, kEntries = 404;
    static constexpr std::uint32_t kHeaderSize = kDirectory + kDirectorySize;

    static constexpr std::uint32_t kEntryRevision = 0, kEntryType = 4, kEntryOffset = 8;
    static constexpr std::uint32_t kEntryLength = 12, kEntryRule = 52, kEntrySize = 184;
    static_assert(kEntries + kMaxImages * kEntrySize == kHeaderSize);

    ByteView header() const { return header_; }
    std::string_view text(std::uint32_t field, std::uint32_t nextField) const {
        return header().text(field, nextField - field);
    }
    ByteView entry(std::uint32_t index) const;
    std::uint32_t listedImages() const { return std::min(getImageCount(), kMaxImages); }

    bool liesWithinFile(int index) const;
    bool isHeaderSound() const;
    Buffer joinParts(const char* path) const;

    std::array<std::uint8_t, kHeaderSize> header_{};
    Buffer contents_;  ///< The whole file, header included.
};
