#pragma once

#include <cstring>

class Writer;

/// A source to restore objects from. Documents are read with SimpleXmlParser instead.
class Reader {};

/// What has a class name and can write itself as the attributes of an XML element.
class Serializable {
public:
    static constexpr char kTypeName[] = "Serializable";

    virtual ~Serializable() = default;

    /// Whether the object's class, or one of its bases, has this name.
    virtual bool isInstanceOf(const char* name) const = 0;
    /// The name of the object's own class.
    virtual const char* typeName() const = 0;
    /// The name of the object's XML element.
    virtual const char* serializedName() const { return kTypeName; }
    /// Writes the attributes into the element that the writer has open.
    virtual void writeTo(Writer*) const {}

protected:
    static bool sameName(const char* a, const char* b) {
        return a[0] == b[0] && std::strcmp(a, b) == 0;
    }
};

inline bool Serializable::isInstanceOf(const char* name) const { return sameName(name, kTypeName); }
inline const char* Serializable::typeName() const { return kTypeName; }
