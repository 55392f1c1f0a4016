#include "foundation/Buffer.h"

#include <new>
#include <utility>

namespace {

constexpr std::size_t kBytesPerLine = 4;

bool isPrintable(std::uint8_t byte) { return byte >= ' ' && byte <= '~'; }

void printLine(FILE* stream, std::size_t offset, ByteView word) {
    std::fprintf(stream, "%04zx: ", offset);
    for (std::size_t i = kBytesPerLine; i-- > 0;) {
        if (i < word.size()) {
            std::fprintf(stream, "%02x", word.u8(i));
        } else {
            std::fputs("--", stream);
        }
    }
    std::fputs(" : ", stream);
    for (std::size_t i = kBytesPerLine; i-- > 0;) {
        std::fputc(isPrintable(word.u8(i)) ? word.u8(i) : ' ', stream);
    }
    std::fputc('\n', stream);
}

}  // namespace

// Not inline: the bytes are on the library's heap, and a host's operator delete may be another.
Buffer::~Buffer() = default;

Buffer::Buffer(Buffer&& other) noexcept
    : data_(std::move(other.data_)), size_(std::exchange(other.size_, 0)) {}

Buffer& Buffer::operator=(const Buffer& other) {
    assign(other.view());
    return *this;
}

Buffer& Buffer::operator=(Buffer&& other) noexcept {
    data_ = std::move(other.data_);
    size_ = std::exchange(other.size_, 0);
    return *this;
}

bool Buffer::operator==(const Buffer& other) const {
    return std::ranges::equal(view(), other.view());
}

void Buffer::assign(ByteView bytes) {
    if (bytes.size() != size_) Alloc(bytes.size(), false);
    mutableView().setBytes(0, bytes);
}

std::uint8_t* Buffer::Alloc(std::uint32_t size, bool keep) {
    // A 32-bit process can hold no larger object, and both word sizes are to behave alike.
    std::unique_ptr<std::uint8_t[]> data;
    if (size != 0 && size <= INT32_MAX) data.reset(new std::uint8_t[size]);

    Buffer old = std::move(*this);
    if (!keep) old = Buffer();
    if (!data) return nullptr;
    data_ = std::move(data);

    size_ = size;
    old.view().copyTo(Ptr(), size_);
    return Ptr();
}

bool Buffer::isValidBuffer(std::uint32_t size, const std::uint8_t* bytes) {
    if (!bytes || size == 0) return false;
    const volatile std::uint8_t* const probe = bytes;
    [[maybe_unused]] const std::uint8_t ends = probe[0] | probe[size - 1];
    return true;
}

void Buffer::Print(FILE* stream) const {
    std::size_t offset = 0;
    do {
        printLine(stream ? stream : stdout, offset, view().sub(offset, kBytesPerLine));
        offset += kBytesPerLine;
    } while (offset < size_);
}
