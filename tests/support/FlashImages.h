#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

/// `size` bytes that differ from those of another `seed` and repeat at no power of two, so that a
/// piece sent twice or out of place shows.
std::vector<std::uint8_t> patternBytes(std::size_t size, std::uint8_t seed = 0);

/// A controller's firmware file.
struct UserFlashImage {
    std::uint32_t vendor = 0, device = 0, subVendor = 0, subDevice = 0;
    std::vector<std::uint8_t> image = patternBytes(1000);
    /// Puts a flash directory over the first 149 bytes of the image.
    std::optional<std::uint8_t> compatibilityID = {};

    /// A file that loads.
    std::vector<std::uint8_t> bytes() const;
    /// Makes the checksum of an altered file right again.
    static void seal(std::vector<std::uint8_t>& file);
};

/// An enclosure's firmware file.
struct TargetFlashImage {
    static constexpr std::size_t kHeaderSize = 6292;

    struct Image {
        std::uint32_t type = 0;
        std::vector<std::uint8_t> bytes = patternBytes(600);
        std::uint32_t rule = 0;
    };

    std::string vendorID = {}, deviceID = {}, deviceVersion = {}, minDeviceVersion = {};
    std::vector<Image> images = {Image()};

    /// A file that loads, if the images hold four bytes or more.
    std::vector<std::uint8_t> bytes() const;
    /// Makes the checksum of an altered file right again.
    static void seal(std::vector<std::uint8_t>& file);
};

/// A temporary folder for firmware files, removed with all it holds.
class ImageFolder {
public:
    ImageFolder();
    ~ImageFolder();
    ImageFolder(const ImageFolder&) = delete;
    ImageFolder& operator=(const ImageFolder&) = delete;

    /// Returns the file's path. `name` may lead through subfolders.
    std::string write(const std::string& name, const std::vector<std::uint8_t>& bytes) const;

private:
    std::string path_;
};
