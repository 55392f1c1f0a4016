/*
 * Turns a controller's list of units into drives, other devices and logical drives in its tree.
 * Each device unit is dispatched by its access type: physical devices go under the channel that
 * locate() finds, logical drives under the configuration. The channels and device records must
 * already be in the controller. While units are added, the walk gathers array members and notes an
 * unreadable enclosure; only after the last unit are logical drives settled and enclosures
 * numbered.
 */
#include "velk/controller/UnitWalk.h"

#include <cstdio>
#include <map>

#include "RaidModel/Interface/channel/Channel.h"
#include "foundation/log/Log.h"
#include "transport/config/ZyrAdapterConfigPage.h"
#include "transport/config/ZyrControllerConfig.h"
#include "transport/config/ZyrDeviceConfigPage.h"
#include "velk/controller/UnitList.h"
#include "velk/controller/VelkAdapter.h"
#include "velk/controller/VelkConfig.h"
#include "velk/device/VelkCDROMDrive.h"
#include "velk/device/VelkHardDrive.h"
#include "velk/device/VelkOtherDevice.h"
#include "velk/device/VelkTapeDrive.h"
#include "velk/enclosure/VelkEnclosure.h"
#include "velk/enclosure/VelkSES2EnclosureDevice.h"
#include "velk/logical/VelkBasicLogicalDrive.h"

UnitWalk::UnitWalk(VelkAdapter& adapter, VelkConfig& config, std::uint16_t interface)
    : adapter_(adapter),
      config_(config),
      disksHaveTrueIDs_(interface == ZyrAdapterConfigPage::kSCSI ||
                        interface == ZyrAdapterConfigPage::kSATA) {
    members_.byTrueID = disksHaveTrueIDs_;
}

UnitWalk::~UnitWalk() = default;

// The last two steps need the complete tree: settle() works on the members gathered from all
// units, and an enclosure's number depends on the others.
void UnitWalk::run(const ZyrControllerConfig& firstPortion, unsigned unitsPerPage) {
    addUnits(firstPortion, unitsPerPage);
    VelkBasicLogicalDrive::settle(adapter_, members_);
    numberEnclosures();
}

void UnitWalk::addUnits(const ZyrControllerConfig& firstPortion, unsigned unitsPerPage) {
    forEachUnit(adapter_, firstPortion, unitsPerPage, [this](const ZyrConfigPage& page) {
        // Units with another qualifier, such as the adapter's own page, are passed over.
        if (page.getUT_Qualifier() == ZyrConfigPage::kDevice) {
            addUnit(ZyrDeviceConfigPage(page.getUTPage()));
        }
    });
}

void UnitWalk::addUnit(const ZyrDeviceConfigPage& unit) {
    using enum ZyrDeviceConfigPage::AccessType;
    switch (unit.getDT_AccessType()) {
        case kRaid0:
        case kRaid1:
        case kRaid10:
            return addLogicalDrive(VelkBasicLogicalDrive::build(&adapter_, &unit, members_));
        case kSpare: return addSpare(unit);
        case kDisk: return addDisk(unit);
        case kNonDisk:
        case kOtherNonDisk: return addNonDisk(unit);
    }
}

void UnitWalk::addSpare(const ZyrDeviceConfigPage& unit) {
    VelkHardDrive* spare = addHardDrive(unit, EnumPhysicalDeviceState::HotSpare);
    // For a spare, the unit's unique ID is stored as the array's ID on the drive.
    if (spare) spare->setArrayUniqueID(unit.getDT_UniqueId());
}

void UnitWalk::addDisk(const ZyrDeviceConfigPage& unit) {
    using enum EnumPhysicalDeviceState;
    const bool isOffline = unit.getDT_Status() == ZyrDeviceConfigPage::kOffline;
    VelkHardDrive* drive = addHardDrive(unit, isOffline ? Failed : Ready);
    // One unit can yield two nodes: the drive under its channel and, if it is configured as a
    // single, a logical drive built on it.
    if (drive && drive->isConfiguredSingle()) {
        addLogicalDrive(VelkBasicLogicalDrive::buildSingle(&adapter_, drive, &unit));
    }
}

void UnitWalk::addNonDisk(const ZyrDeviceConfigPage& unit) {
    const std::optional<Place> place = locate(unit, /*askTrueID=*/false);
    if (!place) return;
    // The unit page does not tell the kind of device. That comes from the record loaded when the
    // channels were built, looked up by channel, ID and LUN; without a record the unit is left
    // out.
    ZyrDeviceDef record;
    if (!adapter_.getDeviceDef(place->channel->getChannelID(), place->deviceID, place->lun,
                               record)) {
        return;
    }

    const EnumPhysicalDeviceType type{record.getSD_SCSIDevType()};
    auto device = buildDevice(type, *place);
    auto* enclosure = objectCast<SES2EnclosureDevice>(device.get());
    if (enclosure) enclosure->determineSlotIDMethod();
    // Without its pages, an enclosure has no logical ID to be numbered by.
    const bool isUnread = type == EnumPhysicalDeviceType::SES2Enclosure &&
                          (!enclosure || *enclosure->getEnclosureLogicalID() == '\0');
    // The first such enclosure is enough, as a single one already stops the numbering; it is kept
    // for the message.
    if (isUnread && !unreadEnclosure_) unreadEnclosure_ = place;
    place->channel->addChild(device.release());
}

Owned<PhysicalDevice> UnitWalk::buildDevice(EnumPhysicalDeviceType type, const Place& place) {
    using enum EnumPhysicalDeviceType;
    const auto& [channel, deviceID, lun, path] = place;
    switch (type) {
        case Tape: return VelkTapeDrive::build(&adapter_, channel, deviceID, lun, path);
        case CDROM: return VelkCDROMDrive::build(&adapter_, channel, deviceID, lun, path);
        case Processor: return VelkEnclosure::build(&adapter_, channel, deviceID, lun, path);
        case SES2Enclosure:
            return VelkSES2EnclosureDevice::build(&adapter_, channel, deviceID, lun, path);
        case Printer:
        case WriteOnce:
        case Scanner:
        case Optical:
        case MediaChanger:
        case Communication:
        case Unknown: return VelkOtherDevice::build(&adapter_, channel, deviceID, lun, path);
        default: return nullptr;
    }
}

void UnitWalk::addLogicalDrive(Owned<VelkBasicLogicalDrive> logicalDrive) {
    if (!logicalDrive) return;
    config_.addChild(logicalDrive.release());
    // Single-drive volumes come through here too, so they count as basic arrays.
    adapter_.setNumBasicArrays(adapter_.getNumBasicArrays() + 1);
}

// Returns a pointer that the caller does not own: the drive belongs to its channel. Null means
// that no place was found or the drive could not be built, and nothing was added.
VelkHardDrive* UnitWalk::addHardDrive(const ZyrDeviceConfigPage& unit,
                                      EnumPhysicalDeviceState state) {
    const std::optional<Place> place = locate(unit, disksHaveTrueIDs_);
    if (!place) return nullptr;

    const auto& [channel, deviceID, lun, path] = *place;
    VelkHardDrive* drive =
        VelkHardDrive::build(&adapter_, channel, deviceID, lun, path, state).release();
    if (!drive) return nullptr;
    channel->addChild(drive);
    drive->setLogicalPath(path);
    return drive;
}

// Works out channel, ID, LUN and path before a device is built. A unit without a usable path, a
// true ID where one is asked for, or an existing channel gets no place, and its caller skips it.
std::optional<UnitWalk::Place> UnitWalk::locate(const ZyrDeviceConfigPage& unit,
                                                bool askTrueID) const {
    const std::optional<_LDTree> path = adapter_.pathOf(unit.getDT_Path());
    if (!path) return std::nullopt;

    // Where it is asked for, the reported ID may be another drive's: a drive without its own would
    // show twice, and a change to it would reach the other.
    std::uint32_t deviceID = unit.getDT_ReportedId();
    if (askTrueID) {
        const std::optional<std::uint32_t> trueID = adapter_.trueIDAt(*path);
        if (!trueID) return std::nullopt;
        deviceID = *trueID;
    }

    Channel* channel = adapter_.getChannel(unit.getDT_ReportedBus());
    if (!channel) {
        std::fprintf(stderr, "Driver reported a device on a nonexistent channel: Bus %d, ID %u\n",
                     unit.getDT_ReportedBus(), deviceID);
        return std::nullopt;
    }
    return Place{channel, deviceID, unit.getDT_ReportedLUN(), *path};
}

// By logical ID, so that the numbers do not depend on the cabling. An enclosure that is reached in
// two ways shows as two devices, of which only the first is numbered. A number is a rank among all
// the controller's enclosures, so while one of them cannot be read, any number could be another's,
// and a drive would be looked for in the wrong enclosure.
void UnitWalk::numberEnclosures() {
    if (unreadEnclosure_) {
        VelkErrorPrintf(__FILE__, __LINE__,
                        "*** Enclosure Error: the SES-2 enclosure at channel %u, ID %u of "
                        "controller %d cannot be read; no enclosure of it is numbered ***",
                        static_cast<unsigned>(unreadEnclosure_->channel->getChannelID()),
                        static_cast<unsigned>(unreadEnclosure_->deviceID), adapter_.getAdapterID());
        return;
    }
    // The map sorts by logical ID, and try_emplace() keeps the first device of each. Devices with
    // the IDs "B", "A" and "B" give "A" number 0 and the first "B" number 1; the second "B" gets
    // none. The keys refer to text held elsewhere, so the enclosures must stay alive while the map
    // is in use.
    std::map<std::string_view, SES2EnclosureDevice*> byLogicalID;
    for (SES2EnclosureDevice* enclosure : adapter_.descendants<SES2EnclosureDevice>()) {
        byLogicalID.try_emplace(enclosure->getEnclosureLogicalID(), enclosure);
    }

    std::uint32_t number = 0;
    for (const auto& [logicalID, enclosure] : byLogicalID) {
        // The enclosure and its map of drive locations must get the same number, or drives would
        // be placed in a different enclosure from the one shown.
        enclosure->setEnclosureID(number);
        enclosure->setHardDriveLocationMap(number);
        ++number;
    }
}
