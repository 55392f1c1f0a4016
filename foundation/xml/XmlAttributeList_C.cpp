/*
 * Keeps name and value pointers in one array, searched from the front, and converts a value only
 * when it is asked for. GetValue() answers "" for a missing attribute, never null, and the
 * conversions depend on that, as they read the text without a check.
 */
#include "foundation/xml/XmlAttributeList_C.h"

#include <cstdlib>
#include <cstring>

#include "foundation/NumberText.h"

void XmlAttributeList_C::setInitElements(std::uint32_t count, std::uint32_t growBy) {
    pairs_.SetGrowBy(Pairs::bytesOf(growBy));
    pairs_.AllocTo(Pairs::bytesOf(count));
}

void XmlAttributeList_C::setInitElements(std::uint32_t count) {
    pairs_.AllocTo(Pairs::bytesOf(count));
    pairs_.SetGrowBy(Pairs::bytesOf(1));
}

void XmlAttributeList_C::Append(const char* name, const char* value) {
    if (name) pairs_.InsertBack({name, value ? value : ""});
}

const char* XmlAttributeList_C::GetName(std::uint32_t index) const {
    return index < NumEntries() ? pairs_[index].name : nullptr;
}

const char* XmlAttributeList_C::GetValue(std::uint32_t index) const {
    return index < NumEntries() ? pairs_[index].value : "";
}

const char* XmlAttributeList_C::GetValue(const char* name) const {
    const SimpleXmlAttribute_S* const pair = find(name);
    return pair != end() ? pair->value : "";
}

const SimpleXmlAttribute_S* XmlAttributeList_C::find(const char* name) const {
    return std::find_if(begin(), end(), [name](const SimpleXmlAttribute_S& pair) {
        // A null name matches nothing and never reaches strcmp().
        return name && std::strcmp(pair.name, name) == 0;
    });
}

std::int32_t XmlAttributeList_C::toLong(const char* value) { return parseInt32(value); }
std::uint32_t XmlAttributeList_C::toULong(const char* value) { return parseUInt32(value); }
std::int64_t XmlAttributeList_C::toI64(const char* value) {
    return std::strtoll(value, nullptr, kDecimalBase);
}

std::uint64_t XmlAttributeList_C::toU64(const char* value) {
    // A double holds only 53 bits, too few for a SAS address or a chunk ID.
    const bool plainDigits = value[std::strspn(value, "0123456789")] == '\0';
    // 9007199254740993 would come back from strtod() as 9007199254740992.
    if (plainDigits) return std::strtoull(value, nullptr, kDecimalBase);

    // Takes the rest: "12.7" gives 12, "1e3" gives 1000 and "-5" gives 0.
    const double number = std::strtod(value, nullptr);
    constexpr double kBeyond64Bits = 0x1p64;
    // Converting a double of 2^64 or more to the integer type is undefined, hence the limit before
    // the cast.
    if (number >= kBeyond64Bits) return UINT64_MAX;
    // NaN fails this comparison too and gives 0.
    return number > 0 ? static_cast<std::uint64_t>(number) : 0;
}

bool XmlAttributeList_C::toBool(const char* value) {
    // Looks at the first character only, so "10" is true and "yes" is false.
    return *value == 't' || *value == 'T' || *value == '1';
}
