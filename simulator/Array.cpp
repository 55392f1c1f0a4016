/*
 * Works out an array's size and status from its members, and reads its ID and name from the
 * metadata record. enter() changes the stored record, while currentRecord() fills the live states
 * into a copy. There must be at least one member when blocks() is called.
 */
#include "simulator/Array.h"

#include "simulator/devices/Disk.h"
#include "simulator/firmware/Record.h"

namespace sim {

std::uint32_t Array::id() const { return get(record, record::kArrayId); }

std::string Array::name() const {
    const Bytes field = slice(record, record::kName, record::kNameSize);
    return std::string(field.begin(), std::ranges::find(field, 0));
}

std::uint64_t Array::blocks() const {
    // The last block is inclusive, and 1ull keeps the sum from wrapping at 32 bits. Blocks 0 to
    // 999 make 1000: four members give 4000 in Raid0 and 2000 in Raid10.
    const std::uint64_t extent = members.front().last - members.front().first + 1ull;
    return extent * (level == Level::Raid0 ? members.size() : members.size() / 2);
}

ArrayStatus Array::status() const {
    const auto isDown = [&](std::size_t i) { return members[i].state != MemberState::InService; };
    ArrayStatus status = ArrayStatus::Optimal;
    for (std::size_t i = 0; i < members.size(); ++i) {
        if (!isDown(i)) continue;
        // Mirrors are neighbours: 0 with 1, 2 with 3.
        const std::size_t partner = i ^ 1;
        // The level is tested first, as a Raid0 member may have no partner to look up.
        if (level == Level::Raid0 || isDown(partner)) return ArrayStatus::Offline;
        // The loop goes on, since a later pair may be down altogether.
        status = ArrayStatus::Degraded;
    }
    return status;
}

Bytes Array::currentRecord() const {
    Bytes current = record;
    put(current, record::kMemberIndex, 0);
    put(current, record::kActivity, task ? static_cast<int>(task->kind) : 0);
    put(current, record::kFlags, task && task->repairs ? record::kSynchronising : 0);
    // A priority of 0 leaves the one in the record.
    if (priority) put(current, record::kPriority, priority);
    for (std::size_t i = 0; i < members.size(); ++i) {
        put(current, record::kState.at(record::entry(i)), static_cast<int>(members[i].state));
    }
    return current;
}

void Array::enter(std::size_t index, const Member& member) {
    const std::size_t entry = record::entry(index);
    put(record, record::kCapacity.at(entry), member.last - member.first + 1);
    put(record, record::kFirst.at(entry), member.first);
    put(record, record::kLast.at(entry), member.last);
    // The disk must not be null here, though a Member may hold null.
    put(record, record::kChannel.at(entry), member.disk->channel);
    put(record, record::kDeviceId.at(entry), member.disk->id);
}

}  // namespace sim
