/*
 * Holds the size figures of an array, copies and compares them, writes them out, and finds the
 * hard drives beneath it. The array ID lives in the inherited address rather than in a field, so
 * the constructors, assignment and comparison go through that address. Drives are not stored here:
 * getHardDrives() matches the chunks below the array with the controller's drives on every call.
 */
#include "RaidModel/Interface/logical/Array.h"

#include <map>
#include <utility>

#include "RaidModel/Interface/controller/Adapter.h"
#include "RaidModel/Interface/device/HardDrive.h"
#include "RaidModel/Interface/logical/Chunk.h"
#include "RaidModel/Interface/query/FilterCollection.h"
#include "RaidModel/Interface/xml/Writer.h"

namespace {

using ChannelAndDevice = std::pair<std::uint32_t, std::uint32_t>;

// Channel and device are enough as a key because both sides of the match belong to one controller.
ChannelAndDevice placeOf(const RaidObject& object) {
    return {object.getChannelID(), object.getDeviceID()};
}

}  // namespace

Array::Array() { const auto scope = traceScope("Array::Array()"); }

Array::Array(Adapter* adapter, std::uint32_t arrayID, std::uint64_t size, std::uint64_t freeSpace,
             std::int32_t nestedLevel)
    : adapter(adapter), size(size), freeSpace(freeSpace), nestedLevel(nestedLevel) {
    const auto scope = traceScope("Array::Array(Adapter *, ...)");
    addr.setArrayID(arrayID);
}

// The controller is set here because the assignment below leaves it alone.
Array::Array(const Array& other) : RaidObject(), adapter(other.adapter) {
    const auto scope = traceScope("Array::Array(const Array &)");
    *this = other;
}

Array& Array::operator=(const Array& other) {
    addr.setArrayID(other.getArrayID());
    size = other.size;
    freeSpace = other.freeSpace;
    nestedLevel = other.nestedLevel;
    stripeSize = other.stripeSize;
    return *this;
}

Array::~Array() { const auto scope = traceScope("Array::~Array()"); }

bool Array::operator==(const Array& other) const {
    return getArrayID() == other.getArrayID() && size == other.size &&
           freeSpace == other.freeSpace && nestedLevel == other.nestedLevel;
}

void Array::writeTo(Writer* writer) const {
    writer->writeBlockT("size", size);
    writer->writeBlockT("freeSpace", freeSpace);
    writer->writeInt("nestedLevel", nestedLevel);
    writer->writeInt("stripeSize", stripeSize);
}

void Array::descendantAdded(RaidObject* added) {
    RaidObject::descendantAdded(added);
    added->editAddr().setArrayID(getArrayID());
}

void Array::getHardDrives(std::vector<HardDrive*>& drives) {
    // An array without a controller leaves the caller's vector as it was.
    if (!adapter) return;

    std::map<ChannelAndDevice, HardDrive*> present;
    for (HardDrive* drive : adapter->descendants<HardDrive>()) {
        // emplace() keeps the first drive if two share a place.
        present.emplace(placeOf(*drive), drive);
    }

    for (const Chunk* chunk : allOf<Chunk>(this)) {
        if (const auto entry = present.find(placeOf(*chunk)); entry != present.end()) {
            // A drive is appended once per matching chunk: two chunks at channel 0, device 5 yield
            // that drive twice.
            drives.push_back(entry->second);
        }
    }
}
