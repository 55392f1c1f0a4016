#include "RaidModel/Interface/logical/SpannedArray.h"

SpannedArray::SpannedArray() : Array(nullptr, 0, 0, 0, kNestedLevel) {
    const auto scope = traceScope("SpannedArray::SpannedArray()");
}

SpannedArray::SpannedArray(Adapter* adapter, std::int32_t arrayID, std::int32_t size,
                           std::int32_t freeSpace)
    : Array(adapter, arrayID, size, freeSpace, kNestedLevel) {
    const auto scope = traceScope("SpannedArray::SpannedArray(Adapter *, ...)");
}

SpannedArray::SpannedArray(const SpannedArray& other)
    : Array(other.adapter, other.getArrayID(), other.size, other.freeSpace, kNestedLevel) {
    const auto scope = traceScope("SpannedArray::SpannedArray(const SpannedArray &)");
}

SpannedArray::~SpannedArray() { const auto scope = traceScope("SpannedArray::~SpannedArray()"); }
