#pragma once

#include "RaidModel/Interface/logical/Array.h"

/// An array built directly on drives.
class BasicArray : public Array {
public:
    static constexpr char kTypeName[] = "BasicArray";
    static constexpr std::int32_t kNestedLevel = 1;

    BasicArray();
    /// The two sizes are widened with their sign.
    BasicArray(Adapter* adapter, std::int32_t arrayID, std::int32_t size, std::int32_t freeSpace);
    /// Does not carry the stripe size.
    BasicArray(const BasicArray& other);
    BasicArray& operator=(const BasicArray&) = default;
    ~BasicArray() override;

    bool isInstanceOf(const char* name) const override {
        return sameName(name, kTypeName) || Array::isInstanceOf(name);
    }
    const char* typeName() const override { return kTypeName; }
};
