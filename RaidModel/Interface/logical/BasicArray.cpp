/*
 * Fixes the nesting level of an Array at kNestedLevel and passes everything else on to the base
 * constructor.
 */
#include "RaidModel/Interface/logical/BasicArray.h"

BasicArray::BasicArray() : Array(nullptr, 0, 0, 0, kNestedLevel) {
    const auto scope = traceScope("BasicArray::BasicArray()");
}

BasicArray::BasicArray(Adapter* adapter, std::int32_t arrayID, std::int32_t size,
                       std::int32_t freeSpace)
    : Array(adapter, arrayID, size, freeSpace, kNestedLevel) {
    const auto scope = traceScope("BasicArray::BasicArray(Adapter *, ...)");
}

// Uses the base's value constructor, not its copy constructor, so stripeSize starts at 0 and the
// level is 1 whatever `other` holds.
BasicArray::BasicArray(const BasicArray& other)
    : Array(other.adapter, other.getArrayID(), other.size, other.freeSpace, kNestedLevel) {
    const auto scope = traceScope("BasicArray::BasicArray(const BasicArray &)");
}

BasicArray::~BasicArray() { const auto scope = traceScope("BasicArray::~BasicArray()"); }
