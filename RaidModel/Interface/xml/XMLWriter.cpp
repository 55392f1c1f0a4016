/*
 * Turns attributes, elements and object trees into XML text in one heap buffer. Attribute writers
 * format a value and go through openAttribute() and append(); append() asks grow() for room before
 * it copies. A failed allocation clears complete_ for good, after which str() and handOver() yield
 * no text. handOverText() copies a finished text into an array for the caller.
 */
#include "RaidModel/Interface/xml/XMLWriter.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <limits>
#include <new>
#include <utility>

#include "RaidModel/Interface/RaidObject.h"
#include "foundation/HandedTexts.h"
#include "foundation/xml/Entities.h"

namespace {

constexpr std::uint32_t kFirstCapacity = 512;
constexpr std::uint32_t kLargestStep = 65536;
constexpr std::uint32_t kSlack = 2;  // the NUL, and one byte to spare

constexpr std::uint32_t kIndentStep = 4;
// indent_ itself is not capped, only the blanks written: at depth 16, 64 becomes 62 before a start
// tag and 61 before an end tag.
constexpr std::uint32_t kMaxStartTagIndent = 62, kMaxEndTagIndent = 61;

/// The text of a number. The same in every locale, which a host is free to change.
template <std::size_t kRoom = sizeof "-9223372036854775808">
class Digits {
public:
    // The room must fit the longest result, as the error code is not read. The default of 21 bytes
    // takes the 20 characters of the lowest int64 or the highest uint64.
    template <typename... Arguments>
    explicit Digits(Arguments... arguments)
        : length_(std::to_chars(text_, text_ + kRoom, arguments...).ptr - text_) {}

    // The view points into this object, so it may be used only while the object lives.
    operator std::string_view() const { return {text_, length_}; }

private:
    char text_[kRoom];
    std::size_t length_;
};

// Null means that the character stands for itself. The cast keeps bytes from 0x80 up, negative
// where char is signed, from counting as control characters.
const char* replacementOf(char character) {
    return static_cast<unsigned char>(character) < ' ' ? "DELIM" : entityOf(character);
}

// A std::string would write through the null that operator new answers, so ask the heap first.
bool heapHasRoomFor(std::size_t size) {
    void* const block = operator new(size, std::nothrow);
    const bool obtained = block != nullptr;
    operator delete(block);
    return obtained;
}

}  // namespace

void XMLWriter::writeChar(const char* name, char value) {
    const char plain[] = {value, '\0'};
    const char* entity = entityOf(value);
    writeAttribute(name, entity ? entity : plain);
}

void XMLWriter::writeUIntHex(const char* name, std::uint32_t value) {
    char text[sizeof "0xffffffff"];
    std::snprintf(text, sizeof text, "0x%x", value);
    writeAttribute(name, text);
}

void XMLWriter::writeDouble(const char* name, double value) {
    constexpr int kDecimals = 6;
    // Fixed notation spells out every digit: the lowest double takes a sign, 309 digits, a point
    // and 6 decimals, 317 characters in a room of 308 + 10.
    constexpr std::size_t kRoom = std::numeric_limits<double>::max_exponent10 + sizeof "-0.000000";
    writeAttribute(name, Digits<kRoom>(value, std::chars_format::fixed, kDecimals));
}

void XMLWriter::writeU64(const char* name, std::uint64_t value) {
    writeAttribute(name, Digits<>(value));
}

void XMLWriter::writeI64(const char* name, std::int64_t value) {
    writeAttribute(name, Digits<>(value));
}

void XMLWriter::writeBool(const char* name, bool value) {
    writeAttribute(name, value ? "true" : "false");
}

void XMLWriter::writeString(const char* name, const char* value) {
    openAttribute(name);
    // Start of the run of plain characters not yet appended. A tab between a and b gives three
    // appends: a, DELIM, b.
    const char* pending = value;
    for (; *value; ++value) {
        if (const char* replacement = replacementOf(*value)) {
            append({pending, value});
            append(replacement);
            pending = value + 1;
        }
    }
    append({pending, value});
    append('"');
}

void XMLWriter::writeASCIIString(const char* name, char* value) {
    constexpr char kSevenBits = 0x7F;
    // Masking comes first so that writeString() escapes the final characters: 0xBC turns into
    // 0x3C, a less-than sign.
    std::for_each(value, value + std::strlen(value), [](char& c) { c &= kSevenBits; });
    writeString(name, value);
}

void XMLWriter::writeBinary(const char* name, const char* bytes, std::uint32_t count) {
    openAttribute(name);
    // The bytes 0x0A 0xFF give "0a ff"; a count of 0 gives an empty value.
    for (std::uint32_t i = 0; i < count; ++i) {
        if (i > 0) append(' ');
        append(GetHexDigit(bytes[i], true));
        append(GetHexDigit(bytes[i], false));
    }
    append('"');
}

void XMLWriter::writeRawString(const char* text) {
    if (text && *text) append(text);
}

void XMLWriter::writeObject(const RaidObject* object) {
    append('<');
    append(object->serializedName());
    object->writeTo(this);
    append("/>");
}

void XMLWriter::writeObject(const Addr* addr) {
    append('<');
    append(addr->serializedName());
    writeAddr(addr);
    append("/>");
}

void XMLWriter::writeObject(const Addr2* addr) {
    append('<');
    append(addr->serializedName());
    writeAddr2(addr);
    append("/>");
}

void XMLWriter::writeAddr2(const Addr2* addr) {
    const EnumMebraLibType libType = addr->getMebraLibType();
    if (libType != EnumMebraLibType::None) writeInt("mebralibType", codeOf(libType));
    writeAddr(addr);
}

void XMLWriter::writeAddr2All(const Addr2* addr) {
    writeInt("mebralibType", codeOf(addr->getMebraLibType()));
    writeAddrAll(addr);
}

void XMLWriter::writeIDs(const Addr& addr, IDs which) {
    const auto write = [&](const char* name, auto id) {
        if (which == IDs::All || isSet(id)) writeU64(name, id);
    };
    write("controllerID", addr.getAdapterID());
    write("arrayID", addr.getArrayID());
    write("logicalDriveID", addr.getLogicalDriveID());
    write("channelID", addr.getChannelID());
    write("deviceID", addr.getDeviceID());
    write("chunkID", addr.getChunkID());
    write("itemID", addr.getItemID());
    write("phyID", addr.getSASPhyID());
}

void XMLWriter::writeTree(const RaidObject* root) {
    appendIndent(kMaxStartTagIndent);
    append('<');
    append(root->serializedName());
    root->writeTo(this);
    // The start tag is still open here, because the children decide how it ends.
    if (root->children().empty()) return append("/>\n");

    append(">\n");
    indent_ += kIndentStep;
    for (const RaidObject* child : root->children()) writeTree(child);
    indent_ -= kIndentStep;

    appendIndent(kMaxEndTagIndent);
    append("</");
    append(root->serializedName());
    append(">\n");
}

std::string XMLWriter::str() const {
    if (!complete_ || length_ == 0 || !heapHasRoomFor(length_ + 1)) return {};
    return std::string(buffer_, length_);
}

bool XMLWriter::handOver(char** target) const {
    // The caller's array is at least as large as the buffer; without any output it is one byte,
    // the NUL.
    return complete_ && handOverText({buffer_, length_}, target, capacity_);
}

void XMLWriter::writeAttribute(const char* name, std::string_view value) {
    openAttribute(name);
    append(value);
    append('"');
}

void XMLWriter::openAttribute(const char* name) {
    append(' ');
    append(name);
    append("=\"");
}

void XMLWriter::appendIndent(std::uint32_t limit) {
    // No `limit` may exceed this array's size.
    char blanks[kMaxStartTagIndent];
    std::fill(std::begin(blanks), std::end(blanks), ' ');
    append({blanks, std::min(indent_, limit)});
}

// `text` must not lie in buffer_, which grow() frees before the copy.
void XMLWriter::append(std::string_view text) {
    const std::uint64_t needed = std::uint64_t{length_} + text.size() + kSlack;
    // In 512 bytes, reaching 509 characters still fits, as 511 is below 512; reaching 510 grows
    // the buffer first.
    if (needed >= capacity_ && !grow(needed)) return;
    std::memcpy(buffer_ + length_, text.data(), text.size());
    length_ += text.size();
    buffer_[length_] = '\0';
}

bool XMLWriter::grow(std::uint64_t needed) {
    if (!complete_) return false;

    std::uint64_t capacity = capacity_;
    if (capacity == 0) {
        capacity = std::max<std::uint64_t>(needed, kFirstCapacity);
    } else {
        // Takes at least one step, since append() also asks when `needed` equals the capacity.
        // Sizes double up to 65536, then rise by 65536: 512 with 1500 needed goes to 1024, then
        // 2048.
        do {
            capacity += std::min<std::uint64_t>(capacity, kLargestStep);
        } while (capacity < needed);
    }

    char* grown = capacity <= MAX_LONG ? new (std::nothrow) char[capacity] : nullptr;
    if (!grown) {
        complete_ = false;
        // The first output frees the text taken over at construction, whatever comes of it: the
        // caller's pointer must not keep naming an array that the destructor frees.
        if (capacity_ == 0) {
            releaseTakenOver();
            if (published_) *published_ = nullptr;
        }
        return false;
    }
    std::copy_n(buffer_, length_, grown);
    delete[] buffer_;
    releaseTakenOver();
    buffer_ = grown;
    capacity_ = capacity;
    // The text has moved and its old array is gone, so the caller's pointer must follow.
    if (published_) *published_ = buffer_;
    return true;
}

void XMLWriter::releaseTakenOver() { takenOver_.release(); }

char XMLWriter::GetHexDigit(char byte, bool high) {
    // The mask also drops sign bits that the shift brings in: 0xA5 gives a, then 5.
    return "0123456789abcdef"[(high ? byte >> 4 : byte) & 0xF];
}

bool handOverText(std::string_view text, char** target, std::size_t minSize) {
    GivenBackText old(*target, "the text in the pointer of a call");
    char* copy = new (std::nothrow) char[std::max(text.size() + 1, minSize)];
    if (!copy) return false;
    if (!HandedTexts::admit(copy)) {
        delete[] copy;
        return false;
    }
    // copy() returns the length, which is where the NUL goes. The old array is released only after
    // this.
    copy[text.copy(copy, text.size())] = '\0';
    *target = copy;
    old.release();
    return true;
}
