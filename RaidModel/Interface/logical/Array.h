#pragma once

#include <cstdint>
#include <vector>

#include "RaidModel/Interface/RaidObject.h"
#include "foundation/Ret.h"

class Adapter;
class HardDrive;
class Progress;

/// A pool of space from which logical drives are carved. Its ID is the array ID of its address,
/// which it stamps into everything added below it.
class Array : public RaidObject {
public:
    static constexpr char kTypeName[] = "Array";

    Array();
    Array(Adapter* adapter, std::uint32_t arrayID, std::uint64_t size, std::uint64_t freeSpace,
          std::int32_t nestedLevel);
    Array(const Array& other);
    /// Keeps this array's controller.
    Array& operator=(const Array& other);
    ~Array() override;

    /// Compares neither the controller nor the stripe size.
    bool operator==(const Array& other) const;

    bool isInstanceOf(const char* name) const override {
        return sameName(name, kTypeName) || RaidObject::isInstanceOf(name);
    }
    const char* typeName() const override { return kTypeName; }
    const char* serializedName() const override { return kTypeName; }
    /// The element has neither a type name nor an address, and is never rebuilt.
    void writeTo(Writer* writer) const override;
    void descendantAdded(RaidObject* added) override;

    // Operations on the array itself. A controller family overrides those it supports.

    virtual Ret increaseSize() { return notSupported(); }
    virtual Ret modifyRaidLevel() { return notSupported(); }
    virtual Ret getProgress(Progress&) { return notSupported(); }
    virtual Ret deleteArray() { return notSupported(); }
    virtual Ret synchronize() { return notSupported(); }

    Adapter* getAdapter() const { return adapter; }
    std::uint64_t getSize() const { return size; }
    std::uint64_t getFreeSpace() const { return freeSpace; }
    std::int32_t getNestedLevel() const { return nestedLevel; }
    std::int32_t getStripeSize() const { return stripeSize; }
    void setStripeSize(std::int32_t code) { stripeSize = code; }

    /// Appends the hard drive of each chunk below the array, breadth first. A chunk that lies on no
    /// hard drive of the array's controller adds nothing.
    void getHardDrives(std::vector<HardDrive*>& drives);

protected:
    Adapter* adapter = nullptr;
    std::uint64_t size = 0;
    std::uint64_t freeSpace = 0;
    std::int32_t nestedLevel = 0;
    std::int32_t stripeSize = 0;
};
