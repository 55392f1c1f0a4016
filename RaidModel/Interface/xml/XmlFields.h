#pragma once

// A class lists its attributes once, in a function that hands each name and field to a visitor:
//
//     template <typename Fields, typename Visitor>
//     void forEachField(Fields& fields, Visitor visit) {
//         visit("speed", fields.speed);
//     }
//
// With a FieldWriter that list writes the element, and with a FieldReader it rebuilds the object.
// The field's type chooses the format: numbers and enumerations are decimal, signed or not as the
// type is.

#include <cstdint>
#include <type_traits>

#include "RaidModel/Interface/xml/Writer.h"
#include "foundation/Enums.h"
#include "foundation/FixedText.h"
#include "foundation/xml/XmlAttributeList_C.h"

class FieldWriter {
public:
    explicit FieldWriter(Writer* writer) : writer_(writer) {}

    void operator()(const char* name, bool value) const { writer_->writeBool(name, value); }
    void operator()(const char* name, std::int32_t value) const { writer_->writeInt(name, value); }
    void operator()(const char* name, std::uint32_t value) const {
        writer_->writeULong(name, value);
    }
    void operator()(const char* name, std::int64_t value) const { writer_->writeI64(name, value); }
    void operator()(const char* name, std::uint64_t value) const { writer_->writeU64(name, value); }
    void operator()(const char* name, const char* text) const { writer_->writeString(name, text); }

    template <std::size_t kSize>
    void operator()(const char* name, const FixedText<kSize>& text) const {
        writer_->writeString(name, text.c_str());
    }

    template <typename Enum>
    requires std::is_enum_v<Enum>
    void operator()(const char* name, Enum value) const { (*this)(name, codeOf(value)); }

private:
    Writer* writer_;
};

/// A field whose attribute is absent keeps its value. A narrow field keeps the number's low bits.
class FieldReader {
public:
    explicit FieldReader(const XmlAttributeList_C& attributes) : attributes_(attributes) {}

    template <typename Field>
    void operator()(const char* name, Field& field) const {
        if (attributes_.Exists(name)) field = read<Field>(name);
    }

    /// For an attribute that is read as another type of number than its field has.
    template <typename Number, typename Field>
    void as(const char* name, Field& field) const {
        if (attributes_.Exists(name)) field = static_cast<Field>(read<Number>(name));
    }

private:
    template <typename Field>
    Field read(const char* name) const {
        if constexpr (std::is_enum_v<Field>) {
            return static_cast<Field>(read<std::underlying_type_t<Field>>(name));
        } else if constexpr (std::is_same_v<Field, bool>) {
            return attributes_.GetBool(name);
        } else if constexpr (std::is_same_v<Field, std::uint64_t>) {
            return attributes_.GetU64(name);
        } else if constexpr (std::is_same_v<Field, std::int64_t>) {
            return attributes_.GetI64(name);
        } else if constexpr (std::is_same_v<Field, std::uint32_t>) {
            return attributes_.GetULong(name);
        } else if constexpr (std::is_integral_v<Field>) {
            return static_cast<Field>(attributes_.GetLong(name));
        } else {
            return attributes_.GetValue(name);
        }
    }

    const XmlAttributeList_C& attributes_;
};
