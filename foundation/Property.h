#pragma once

#include <cstdint>
#include <cstdio>

#include "foundation/FixedText.h"

/// A message with the placeholders {0}, {1}, ..., made to be used in one chain:
///
///     messages.getProperty("found")->sub(count)->sub(name)->print();
///
/// Keys are cut to 42 characters and values, also as they are filled, to 119.
class Property {
public:
    /// What a failed lookup gives.
    Property() = default;

    /// A final newline of the value is dropped.
    Property(const char* key, const char* value);

    /// A copy for the caller to own, which starts again at {0}. Null if memory is short.
    Property* clone() const;

    const char* getKey() const { return key_.c_str(); }
    const char* getValue() const { return value_.c_str(); }

    /// Fills the next placeholder, if the value has it.
    Property* sub(const char* text);
    Property* sub(const unsigned char* text);
    Property* sub(unsigned long number);
    Property* sub(unsigned int number);
    Property* sub(int number);
    Property* sub(char character);

    // Each of the following deletes the property, which must have come from new. A buffer needs
    // room for 121 more bytes. An empty property leaves buffers alone and prints as "(null)".

    char* write(char* buffer);
    char* cat(char* buffer);
    char* catnoln(char* buffer);
    void fprint(FILE* stream);
    void fprintnoln(FILE* stream);
    void print();

private:
    static constexpr std::size_t kKeySize = 43, kValueSize = 120;

    template <typename Value>
    Property* subFormatted(const char* format, Value value);
    const char* shown() const { return empty_ ? "(null)" : getValue(); }

    bool empty_ = true;
    FixedText<kKeySize> key_;
    std::int32_t nextPlaceholder_ = 0;
    FixedText<kValueSize> value_;
};
