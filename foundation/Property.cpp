#include "foundation/Property.h"

#include <cstring>
#include <new>
#include <string_view>

Property::Property(const char* key, const char* value) : empty_(false), key_(key) {
    std::string_view text = value ? value : "";
    if (text.ends_with('\n')) text.remove_suffix(1);
    value_ = text;
}

Property* Property::clone() const {
    Property* copy = new (std::nothrow) Property(*this);
    if (copy) copy->nextPlaceholder_ = 0;
    return copy;
}

Property* Property::sub(const char* text) {
    const char placeholder[] = {'{', static_cast<char>('0' + nextPlaceholder_), '}', '\0'};
    const char* const at = std::strstr(getValue(), placeholder);
    if (!at) return this;

    char filled[kValueSize];
    std::snprintf(filled, sizeof filled, "%.*s%s%s", static_cast<int>(at - getValue()), getValue(),
                  text ? text : "", at + std::strlen(placeholder));
    value_ = filled;
    ++nextPlaceholder_;
    return this;
}

template <typename Value>
Property* Property::subFormatted(const char* format, Value value) {
    char text[sizeof "-2147483648"];
    std::snprintf(text, sizeof text, format, value);
    return sub(text);
}

Property* Property::sub(const unsigned char* text) {
    return sub(reinterpret_cast<const char*>(text));
}
Property* Property::sub(unsigned long number) { return sub(static_cast<std::uint32_t>(number)); }
Property* Property::sub(unsigned int number) { return subFormatted("%u", number); }
Property* Property::sub(int number) { return subFormatted("%d", number); }
Property* Property::sub(char character) { return subFormatted("%c", character); }

char* Property::write(char* buffer) {
    if (!empty_) buffer[0] = '\0';
    return catnoln(buffer);
}

char* Property::cat(char* buffer) {
    const char* ending = empty_ ? "" : "\n";
    return std::strcat(catnoln(buffer), ending);
}

char* Property::catnoln(char* buffer) {
    if (!empty_) std::strcat(buffer, getValue());
    delete this;
    return buffer;
}

void Property::fprint(FILE* stream) {
    std::fprintf(stream, "%s\n", shown());
    delete this;
}

void Property::fprintnoln(FILE* stream) {
    std::fputs(shown(), stream);
    std::fflush(stream);
    delete this;
}

void Property::print() { fprint(stdout); }
