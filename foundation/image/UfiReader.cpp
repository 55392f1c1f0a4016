#include "foundation/image/UfiReader.h"

#include <utility>

#include "foundation/image/ImageFile.h"

namespace {

constexpr std::string_view kSignature = "Quorvex User Flash Image";

constexpr std::string_view kDirectoryMark = "*** QUORVEX FLASH DIRECTORY ***";
constexpr std::size_t kDirectoryAlignment = 32;
constexpr std::size_t kCompatibilityOffset = 148;  // within the directory

}  // namespace

UfiReader::UfiReader(const char* path) {
    ImageFile file(path);
    if (!file.read(0, header_)) return;
    if (getHeaderSignature().find(kSignature) == std::string_view::npos) return;
    if (getHeaderFileLen() < kImage) return;

    Buffer contents = file.readStart(getHeaderFileLen());
    if (byteSum(contents.view()) == getHeaderChecksum()) contents_ = std::move(contents);
}

std::uint8_t UfiReader::getCompatibilityID() const {
    const ByteView file = contents_.view();
    for (std::size_t start = 0; start < file.size(); start += kDirectoryAlignment) {
        const ByteView directory = file.sub(start);
        if (directory.text(0, kDirectoryMark.size()) != kDirectoryMark) continue;
        if (!directory.holds(kCompatibilityOffset, 1)) return 0;
        return file.u8(directory.u8(kCompatibilityOffset));
    }
    return 0;
}
