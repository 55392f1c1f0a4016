#pragma once

#include <cstdint>

#include "foundation/ByRefArray_TC.h"

/// One attribute. Neither text is null.
struct SimpleXmlAttribute_S {
    const char* name;
    const char* value;
};

/// The attributes of one element, in the order in which they were read. Holds pointers only, so the
/// texts must outlive it. A failed allocation throws DynamicBufferException.
class XmlAttributeList_C {
public:
    /// Both numbers count attributes.
    XmlAttributeList_C(std::uint32_t count, std::uint32_t growBy)
        : pairs_(Pairs::bytesOf(count), Pairs::bytesOf(growBy)) {}

    void setInitElements(std::uint32_t count, std::uint32_t growBy);
    /// From then on the list grows one attribute at a time.
    void setInitElements(std::uint32_t count);

    /// A null name is ignored; a null value is stored as "".
    void Append(const char* name, const char* value);

    std::uint32_t NumEntries() const { return pairs_.NumEntries(); }
    const SimpleXmlAttribute_S* begin() const { return pairs_.begin(); }
    const SimpleXmlAttribute_S* end() const { return pairs_.end(); }

    bool Exists(const char* name) const { return find(name) != end(); }
    /// Null past the end.
    const char* GetName(std::uint32_t index) const;

    // A name finds the first attribute that bears it. An absent one reads as "", 0 or false.
    const char* GetValue(std::uint32_t index) const;
    const char* GetValue(const char* name) const;

    // `key` is an index or a name. Numbers are decimal, and saturate when out of range.
    std::int32_t GetLong(auto key) const { return toLong(GetValue(key)); }
    std::uint32_t GetULong(auto key) const { return toULong(GetValue(key)); }
    std::int64_t GetI64(auto key) const { return toI64(GetValue(key)); }
    /// Also takes whatever strtod() does, and drops the fraction. A negative number gives 0.
    std::uint64_t GetU64(auto key) const { return toU64(GetValue(key)); }
    /// Whether the value begins with "t", "T" or "1".
    bool GetBool(auto key) const { return toBool(GetValue(key)); }

private:
    using Pairs = ByRefArray_TC<SimpleXmlAttribute_S>;

    static std::int32_t toLong(const char* value);
    static std::uint32_t toULong(const char* value);
    static std::int64_t toI64(const char* value);
    static std::uint64_t toU64(const char* value);
    static bool toBool(const char* value);

    const SimpleXmlAttribute_S* find(const char* name) const;

    Pairs pairs_;
};
