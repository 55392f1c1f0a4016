/*
 * Keeps the state of a logical drive and the lists of chunks, providers and spares that belong to
 * it. Three nested field lists define what comparison, assignment and copy construction cover. The
 * chunk and provider lists are in none of them: descendantAdded() fills those as chunks are added
 * below the drive. State reports are combined through merge(), which lets several conditions
 * accumulate in one state.
 */
#include "RaidModel/Interface/logical/LogicalDrive.h"

#include <algorithm>
#include <tuple>

#include "RaidModel/Interface/device/HardDrive.h"
#include "RaidModel/Interface/logical/Chunk.h"
#include "RaidModel/Interface/task/ProgressCollection.h"

namespace {

// Combines a newly reported state with the current one. Changing reported over Degraded gives
// DegradedChanging, and so does Degraded over Changing. Each pair occurs once in the table, so the
// order of the rules does not matter.
EnumLogicalDeviceState merge(EnumLogicalDeviceState reported, EnumLogicalDeviceState current) {
    using enum EnumLogicalDeviceState;
    static constexpr struct {
        EnumLogicalDeviceState reported, current, merged;
    } kMerges[] = {
        {Degraded, Offline, Offline},
        {Degraded, Changing, DegradedChanging},
        {Degraded, Suspended, DegradedSuspended},
        {Degraded, DegradedChanging, DegradedChanging},
        {Degraded, DegradedSuspended, DegradedSuspended},
        {Changing, Optimal, Changing},
        {Changing, Degraded, DegradedChanging},
        {Changing, Impaired, ImpairedChanging},
        {Suspended, Optimal, Suspended},
        {Suspended, Degraded, DegradedSuspended},
        {Suspended, Impaired, ImpairedSuspended},
        {Impaired, Unknown, Impaired},
        {Impaired, Optimal, Impaired},
    };
    for (const auto& rule : kMerges) {
        if (rule.reported == reported && rule.current == current) return rule.merged;
    }
    // Without a rule, Offline and Degraded replace the current state and other reports are
    // dropped: Optimal reported over Degraded leaves Degraded. This is why the table needs a rule
    // to keep Offline when Degraded is reported.
    return reported == Offline || reported == Degraded ? reported : current;
}

}  // namespace

// Returns a tuple of references, so that one list serves to compare fields and to assign through
// them. A field added here is also assigned and copied, because the next two lists build on this
// one. The controller and array are compared as pointers. The return type is deduced, so the
// definition must stand above its callers.
auto LogicalDrive::comparedFields(auto& drive) {
    return std::tie(drive.adapter, drive.array, drive.state, drive.raidLevel, drive.dataSpace,
                    drive.paritySpace, drive.blockedAccess, drive.writeCacheMode,
                    drive.lastDriveInArray, drive.OSPartition);
}

auto LogicalDrive::assignedFields(auto& drive) {
    return std::tuple_cat(
        comparedFields(drive),
        std::tie(drive.subState, drive.readCacheSetting, drive.writeCacheSetting,
                 drive.hasPartition, drive.stripeSize, drive.osDiskNumber, drive.uniqueID,
                 drive.taskPriority, drive.bTaskInProgress, drive.snapshotType,
                 drive.snapshotBUMode, drive.snapshotBUComplete, drive.snapshotPartnerID,
                 drive.snapshotCapacityUsed, drive.raid5EEState, drive.pmEnabled,
                 drive.pmStandbyTimer, drive.pmOffTimer, drive.pmVerifyTimer, drive.pmState,
                 drive.tavroCachePreferredSetting, drive.tavroCacheSetting));
}

// Adds the fields that only copy construction carries over. Assignment leaves the target's own
// values in them.
auto LogicalDrive::copiedFields(auto& drive) {
    return std::tuple_cat(
        assignedFields(drive),
        std::tie(drive.driveLetter, drive.unixMountPoint, drive.secondaryLogicals, drive.bootDrive,
                 drive.bootable, drive.numMissingMembers, drive.morphType, drive.morphPartnerID));
}

LogicalDrive::LogicalDrive() { const auto scope = traceScope("LogicalDrive::LogicalDrive()"); }

LogicalDrive::LogicalDrive(Adapter* adapter, Array* array, std::uint32_t logicalDriveID,
                           EnumLogicalDeviceState state, EnumRaidLevel raidLevel,
                           std::uint64_t dataSpace, std::uint64_t paritySpace, bool blockedAccess,
                           EnumLogicalDriveCacheMode writeCacheMode, bool lastDriveInArray,
                           bool osPartition)
    : adapter(adapter),
      array(array),
      state(state),
      raidLevel(raidLevel),
      dataSpace(dataSpace),
      paritySpace(paritySpace),
      blockedAccess(blockedAccess),
      writeCacheMode(writeCacheMode),
      lastDriveInArray(lastDriveInArray),
      OSPartition(osPartition) {
    const auto scope = traceScope("LogicalDrive::LogicalDrive(Adapter *, Array *, ...)");
    // The array ID is not set here, even when an array is given. Array::descendantAdded() stamps
    // it once the drive is added below that array.
    addr.setLogicalDriveID(logicalDriveID);
}

LogicalDrive::LogicalDrive(Adapter* adapter, std::uint32_t logicalDriveID) : adapter(adapter) {
    const auto scope = traceScope("LogicalDrive::LogicalDrive(Adapter *, MEBRAID_T, ...)");
    addr.setLogicalDriveID(logicalDriveID);
}

LogicalDrive::LogicalDrive(const LogicalDrive& other) : RaidObject() {
    const auto scope = traceScope("LogicalDrive::LogicalDrive(const LogicalDrive &)");
    addr.setLogicalDriveID(other.getLogicalDriveID());
    // Assigns through the references on the left, so the members themselves are written. The two
    // tuples must list the same fields in the same order.
    copiedFields(*this) = copiedFields(other);
}

// Unlike Array's assignment, this one takes over the controller pointer. Name, children, chunk
// lists and spares stay as they were.
LogicalDrive& LogicalDrive::operator=(const LogicalDrive& other) {
    addr.setLogicalDriveID(other.getLogicalDriveID());
    assignedFields(*this) = assignedFields(other);
    return *this;
}

LogicalDrive::~LogicalDrive() { const auto scope = traceScope("LogicalDrive::~LogicalDrive()"); }

bool LogicalDrive::operator==(const LogicalDrive& other) const {
    return getLogicalDriveID() == other.getLogicalDriveID() &&
           comparedFields(*this) == comparedFields(other);
}

void LogicalDrive::descendantAdded(RaidObject* added) {
    RaidObject::descendantAdded(added);
    Chunk* chunk = objectCast<Chunk>(added);
    if (!chunk) return;

    // The device ID is tested first, so a chunk that has both IDs counts as lying on a hard drive.
    // A chunk with neither is listed nowhere.
    if (isSet(chunk->getDeviceID())) {
        hardDriveChunks.push_back(chunk);
        // The provider link is read only at this moment, and a later setProvider() does not update
        // the list. Two chunks on one drive list that drive twice.
        if (HardDrive* provider = chunk->getProviderHardDrive()) hardDrives.push_back(provider);
    } else if (isSet(chunk->getLogicalDriveID())) {
        logicalDriveChunks.push_back(chunk);
        if (LogicalDrive* provider = chunk->getProviderLogical()) logicalDrives.push_back(provider);
    }
}

Ret LogicalDrive::getProgress(ProgressCollection& tasks) { return collectProgress(*this, tasks); }

Ret LogicalDrive::setName(const char* newName) {
    // Null is refused before the assignment, so the old name survives.
    if (!newName) return badParameter();
    name = newName;
    return Ret();
}

void LogicalDrive::setHasPartitionProperty(EnumLogicalDriveHasPartition value) {
    hasPartition = value;
    // Any value other than Yes clears the flag, including one set by the constructor.
    OSPartition = value == EnumLogicalDriveHasPartition::Yes;
}

void LogicalDrive::mergeStateProperty(EnumLogicalDeviceState reported) {
    state = merge(reported, state);
}

Chunk* LogicalDrive::getSmallestChunk() const {
    // Compares sector counts and returns the first of equals: for 500, 200 and 200 it is the
    // second chunk. Chunks that lie on logical drives are not considered.
    const auto smallest = std::ranges::min_element(hardDriveChunks, {}, &Chunk::getNumSector);
    return smallest == hardDriveChunks.end() ? nullptr : *smallest;
}

void LogicalDrive::addAssignedSpare(HardDrive* drive) {
    // The drive is told only when it was really appended, so adding a spare with the same address
    // again does not register this logical drive with it twice.
    if (appendIfNewAddress(assignedSpares, drive)) drive->addAssignedLogical(this);
}
