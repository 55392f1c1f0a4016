#pragma once

#include <cstdint>

/// Thrown by SimpleXmlParser at a "/" that does not close its tag, and at a value without quotes.
class SimpleXmlException {
public:
    SimpleXmlException(char character, std::uint32_t offset)
        : character_(character), offset_(offset) {}

    char getCharacter() const { return character_; }
    /// In bytes from the start of the text.
    std::uint32_t getOffset() const { return offset_; }

private:
    char character_;
    std::uint32_t offset_;
};
