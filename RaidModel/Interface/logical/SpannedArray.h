#pragma once

#include "RaidModel/Interface/logical/Array.h"

/// An array that spans other arrays.
class SpannedArray : public Array {
public:
    static constexpr char kTypeName[] = "SpannedArray";
    static constexpr std::int32_t kNestedLevel = 2;

    SpannedArray();
    /// The two sizes are widened with their sign.
    SpannedArray(Adapter* adapter, std::int32_t arrayID, std::int32_t size, std::int32_t freeSpace);
    /// Does not carry the stripe size.
    SpannedArray(const SpannedArray& other);
    SpannedArray& operator=(const SpannedArray&) = default;
    ~SpannedArray() override;

    bool isInstanceOf(const char* name) const override {
        return sameName(name, kTypeName) || Array::isInstanceOf(name);
    }
    const char* typeName() const override { return kTypeName; }
};
