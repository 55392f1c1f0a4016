#pragma once

#include <cstdint>
#include <optional>

#include "RaidModel/Interface/RaidObject.h"
#include "foundation/LDTree.h"
#include "velk/logical/VelkBasicLogicalDrive.h"

class Channel;
class PhysicalDevice;
class VelkAdapter;
class VelkConfig;
class VelkHardDrive;
class ZyrControllerConfig;
class ZyrDeviceConfigPage;

/// Goes through a controller's list of units, and puts each array, disk and other device into the
/// tree. The channels must be there already. A unit that cannot be built is left out, and so is a
/// disk or spare of a SCSI or SATA controller whose ID on the bus cannot be learnt. A member that
/// could only be looked for where its array's record says joins the tree last, unless a drive
/// that the walk found is there. While one of its SES-2 enclosures cannot be read, none is
/// numbered, and the error log says so.
class UnitWalk {
public:
    /// `interface` is the controller's AT_PhysInterface.
    UnitWalk(VelkAdapter& adapter, VelkConfig& config, std::uint16_t interface);
    ~UnitWalk();

    /// Reads further portions of the list as needed; with `unitsPerPage` 0 there are none.
    void run(const ZyrControllerConfig& firstPortion, unsigned unitsPerPage);

private:
    /// Where a physical device is.
    struct Place {
        Channel* channel;
        std::uint32_t deviceID;
        std::uint32_t lun;
        _LDTree path;
    };

    void addUnits(const ZyrControllerConfig& firstPortion, unsigned unitsPerPage);
    void addUnit(const ZyrDeviceConfigPage& unit);
    void addSpare(const ZyrDeviceConfigPage& unit);
    void addDisk(const ZyrDeviceConfigPage& unit);
    void addNonDisk(const ZyrDeviceConfigPage& unit);
    void addLogicalDrive(Owned<VelkBasicLogicalDrive> logicalDrive);
    VelkHardDrive* addHardDrive(const ZyrDeviceConfigPage& unit, EnumPhysicalDeviceState state);
    Owned<PhysicalDevice> buildDevice(EnumPhysicalDeviceType type, const Place& place);
    std::optional<Place> locate(const ZyrDeviceConfigPage& unit, bool askTrueID) const;
    void numberEnclosures();

    VelkAdapter& adapter_;
    VelkConfig& config_;
    /// Whether the ID in a disk's unit page may differ from its ID on the bus.
    bool disksHaveTrueIDs_;
    VelkBasicLogicalDrive::MemberSearch members_;
    /// The first SES-2 enclosure whose pages could not be read.
    std::optional<Place> unreadEnclosure_;
};
