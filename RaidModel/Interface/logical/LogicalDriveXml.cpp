#include "RaidModel/Interface/logical/LogicalDrive.h"
#include "RaidModel/Interface/xml/XmlFields.h"

/// The attributes that are both written and read back.
template <typename Drive, typename Visitor>
void LogicalDrive::forEachField(Drive& drive, Visitor visit) {
    constexpr bool kReading = !std::is_const_v<Drive>;

    visit("state", drive.state);
    visit("subState", drive.subState);
    visit("raidLevel", drive.raidLevel);
    visit("dataSpace", drive.dataSpace);
    visit("paritySpace", drive.paritySpace);
    visit("blockedAccess", drive.blockedAccess);
    visit("writeCacheMode", drive.writeCacheMode);
    visit("lastDriveInArray", drive.lastDriveInArray);
    visit("OSPartition", drive.OSPartition);
    visit("hasPartition", drive.hasPartition);
    visit("stripeSize", drive.stripeSize);
    visit("osDiskNumber", drive.osDiskNumber);
    visit("uniqueID", drive.uniqueID);
    visit("taskPriority", drive.taskPriority);
    visit("bTaskInProgress", drive.bTaskInProgress);
    visit("snapshotType", drive.snapshotType);
    if (drive.snapshotType != 0) {
        if constexpr (kReading) drive.snapshotPartnerID = 0;  // Absent means 0 here, not unset.
        visit("snapshotBUMode", drive.snapshotBUMode);
        visit("snapshotBUComplete", drive.snapshotBUComplete);
        visit("snapshotPartnerID", drive.snapshotPartnerID);
        visit("snapshotCapacityUsed", drive.snapshotCapacityUsed);
    }
    visit("raid5EEState", drive.raid5EEState);
    visit("numMissingMembers", drive.numMissingMembers);
    if (kReading || drive.morphType != EnumLDMorphType::None) visit("morphType", drive.morphType);
    if (kReading || drive.morphPartnerID != MAX_LONG) visit("morphPartnerID", drive.morphPartnerID);
}

void LogicalDrive::writeTo(Writer* writer) const {
    RaidObject::writeTo(writer);
    const FieldWriter write(writer);
    forEachField(*this, write);
    if (const char* text = getName()) write("name", text);
    write("driveLetter", driveLetter);
    write("unixMountPoint", unixMountPoint);
    write("pmEnabled", pmEnabled);
    write("pmStandbyTimer", pmStandbyTimer);
    write("pmOffTimer", pmOffTimer);
    write("pmVerifyTimer", pmVerifyTimer);
    write("pmState", pmState);
    write("tavroCachePreferredSetting", tavroCachePreferredSetting);
    write("tavroCacheSetting", tavroCacheSetting);
}

void LogicalDrive::applyAttributes() {
    initBaseAttributes();
    const FieldReader read(attributes);
    forEachField(*this, read);
    read("readCacheMode", readCacheMode);
    read("writeCacheSetting", writeCacheSetting);
    read("readCacheSetting", readCacheSetting);
    for (const char* attribute : {"name", "logicalName"}) {
        if (attributes.Exists(attribute)) setName(attributes.GetValue(attribute));
    }
}
