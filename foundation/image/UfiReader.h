#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "foundation/Buffer.h"

/// Loads and checks a user flash image, the firmware file of a controller.
/// A file that fails any check leaves no image behind; the header may still have been read.
class UfiReader {
public:
    explicit UfiReader(const char* path);

    /// Whether the file was loaded and passed every check.
    bool isChecksumValid() const { return !contents_.empty(); }

    /// What goes to the controller; empty after a failure.
    ByteView imageBytes() const { return contents_.view().sub(kImage); }
    /// Null after a failure.
    const std::uint8_t* getImage() const {
        return isChecksumValid() ? contents_.CPtr() + kImage : nullptr;
    }
    /// As the header announces it, also after a failure.
    std::uint32_t getImageLength() const { return std::max(getHeaderFileLen(), kImage) - kImage; }

    /// The byte that the image's flash directory points to; 0 when there is none.
    std::uint8_t getCompatibilityID() const;

    // The PCI IDs of the controllers that the image fits.
    std::uint32_t getVendor() const { return header().le32(kVendor); }
    std::uint32_t getDevice() const { return header().le32(kDevice); }
    std::uint32_t getSubVendor() const { return header().le32(kSubVendor); }
    std::uint32_t getSubDevice() const { return header().le32(kSubDevice); }

    std::string_view getHeaderSignature() const { return header().text(0, kHeaderSize); }
    std::uint32_t getHeaderChecksum() const { return header().le32(kChecksum); }
    std::uint32_t getHeaderAntidote() const { return header().le32(kAntidote); }
    std::uint32_t getHeaderFileLen() const { return header().le32(kFileLength); }
    std::uint32_t getHeaderChunkNum() const { return header().le32(kChunkNumber); }
    std::uint32_t getHeaderTotalChunks() const { return header().le32(kTotalChunks); }
    std::uint32_t getHeaderNumOfImgs() const { return header().le32(kImageCount); }
    std::uint32_t getHeaderBuild() const { return header().le32(kBuild); }

private:
    static constexpr std::uint32_t kChecksum = 32, kAntidote = 36;
    static constexpr std::uint32_t kVendor = 40, kDevice = 44, kSubVendor = 48, kSubDevice = 52;
    static constexpr std::uint32_t kFileLength = 56, kChunkNumber = 60, kTotalChunks = 64;
    static constexpr std::uint32_t kImageCount = 68, kBuild = 72;
    static constexpr std::uint32_t kHeaderSize = 76, kImage = 96;

    ByteView header() const { return header_; }

    std::array<std::uint8_t, kHeaderSize> header_{};
    Buffer contents_;  ///< The whole file, header included.
};
