#include "tests/support/FlashImages.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numeric>

#include "foundation/MutableByteView.h"

// The offsets are spelt out again here, so that a wrong one in a reader fails a test.

namespace {

// The checksum is part of what it sums. Its complement follows it, and the two always add up to
// the same, whatever the checksum.
void sealAt(std::vector<std::uint8_t>& file, std::size_t checksum, std::size_t fileLength) {
    const MutableByteView bytes(file);
    const auto store = [&](std::uint32_t sum) {
        bytes.setLe32(checksum, sum);
        bytes.setLe32(checksum + 4, ~sum);
    };
    store(0);
    const ByteView summed = bytes.sub(0, bytes.le32(fileLength));
    store(std::accumulate(summed.begin(), summed.end(), 0u) & 0xFFFF);
}

}  // namespace

std::vector<std::uint8_t> patternBytes(std::size_t size, std::uint8_t seed) {
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = seed + i % 251;
    return bytes;
}

std::vector<std::uint8_t> UserFlashImage::bytes() const {
    std::vector<std::uint8_t> file(96 + image.size());
    const MutableByteView out(file);
    out.setText(0, 32, "Quorvex User Flash Image");
    out.setLe32(40, vendor);
    out.setLe32(44, device);
    out.setLe32(48, subVendor);
    out.setLe32(52, subDevice);
    out.setLe32(56, file.size());
    out.setBytes(96, image);
    if (compatibilityID) {
        constexpr std::uint8_t kUnusedByte = 80;
        out.setText(96, 148, "*** QUORVEX FLASH DIRECTORY ***");
        out.setU8(96 + 148, kUnusedByte);
        out.setU8(kUnusedByte, *compatibilityID);
    }
    seal(file);
    return file;
}

void UserFlashImage::seal(std::vector<std::uint8_t>& file) { sealAt(file, 32, 56); }

std::vector<std::uint8_t> TargetFlashImage::bytes() const {
    std::vector<std::uint8_t> file(kHeaderSize);
    for (std::size_t i = 0; i < images.size(); ++i) {
        const MutableByteView entry = MutableByteView(file).sub(404 + 184 * i);
        entry.setLe32(4, images[i].type);
        entry.setLe32(8, file.size() - kHeaderSize);
        entry.setLe32(12, images[i].bytes.size());
        entry.setLe32(52, images[i].rule);
        file.insert(file.end(), images[i].bytes.begin(), images[i].bytes.end());
    }

    const MutableByteView out(file);
    out.setText(0, 72, "Quorvex Target Flash Image");
    out.setLe32(84, file.size());
    out.setText(100, 8, vendorID);
    out.setText(108, 16, deviceID);
    out.setText(124, 8, deviceVersion);
    out.setText(132, 136, minDeviceVersion);
    out.setLe32(272, images.size());
    seal(file);
    return file;
}

void TargetFlashImage::seal(std::vector<std::uint8_t>& file) { sealAt(file, 76, 84); }

ImageFolder::ImageFolder() : path_(std::filesystem::temp_directory_path() / "velk-images-XXXXXX") {
    if (!mkdtemp(path_.data())) throw std::runtime_error("cannot create " + path_);
}

ImageFolder::~ImageFolder() { std::filesystem::remove_all(path_); }

std::string ImageFolder::write(const std::string& name,
                               const std::vector<std::uint8_t>& bytes) const {
    const std::filesystem::path path = path_ + "/" + name;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return path;
}
