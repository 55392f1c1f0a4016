#pragma once

#include <cstdint>
#include <string_view>

#include "foundation/xml/SimpleXmlException.h"

/// A pull reader that cuts the caller's text into pieces in place, so the text must stay alive and
/// writable as long as any tag, name or value is in use.
///
/// An item is a start tag (with its first attribute, if it has one), a further attribute, "/>" or
/// an end tag. What lies between tags is skipped, nesting is not checked, entities are not decoded.
class SimpleXmlParser {
public:
    SimpleXmlParser() = default;
    SimpleXmlParser(char* text, std::uint32_t length)
        : start_(text), end_(text ? text + length : nullptr), position_(text) {}

    void attach(char* text, std::uint32_t length) { *this = SimpleXmlParser(text, length); }
    /// Skips the rest of the text.
    void invalidate() { attach(end_, 0); }

    /// Reads the next item; false when there is none, also when the text ends in the middle of a
    /// name. After a SimpleXmlException the parser is of no further use.
    bool parseNext();

    /// The element that the item belongs to.
    const char* getTag() const { return tag_; }
    /// Null when the item has no attribute.
    const char* getName() const { return name_; }
    /// Null when the item has no attribute, or one without a value.
    const char* getValue() const { return value_; }

    /// How many bytes have been read.
    std::uint32_t getOffset() const { return position_ - start_; }

    bool foundStartTag() const { return (flags_ & kStartTag) != 0; }
    /// An end tag or "/>".
    bool foundEndTag() const { return (flags_ & kEndTag) != 0; }
    bool tagIs(const char* text) const;
    bool nameIs(const char* text) const;

    // The value as a number: hexadecimal after "0x", else decimal; 0 when there is no value.
    std::uint32_t getULONG() const;
    std::int32_t getLONG() const;
    std::uint64_t getULONGLONG() const;
    std::int64_t getLONGLONG() const;
    double getDOUBLE() const;

private:
    enum Flag : std::uint32_t { kStartTag = 0x1, kAttribute = 0x2, kEmptyTag = 0x4, kEndTag = 0x8 };

    bool readTag();
    bool readStartTag();
    bool readEndTag();
    bool readInsideTag();
    bool readEmptyElementClose();
    bool readAttribute();
    void readValue();
    const char* readName(std::string_view stops);

    // Each tells whether any text is left.
    /// Ends the name before white space with a NUL, and passes the white space.
    bool endNameAtWhiteSpace();
    bool skipTo(char stop);
    bool skipWhiteSpace();

    bool ok() const { return position_ < end_; }
    char ch() const { return *position_; }
    char* ptr() const { return position_; }
    char* buf() const { return start_; }
    bool is(char c) const { return ch() == c; }
    bool isnot(char c) const { return !is(c); }
    bool whiteSpace() const { return is(' ') || is('\n') || is('\t') || is('\r'); }
    void inc() { ++position_; }
    void termInc() { *position_++ = '\0'; }
    void popTerm();

    const char* digits() const { return value_ ? value_ : ""; }
    int base() const;

    char* start_ = nullptr;
    char* end_ = nullptr;
    char* position_ = nullptr;
    std::uint32_t flags_ = 0;
    char saved_ = '\0';  ///< What popTerm() overwrote, to be put back before reading on.
    const char* tag_ = nullptr;
    const char* name_ = nullptr;
    const char* value_ = nullptr;
};
