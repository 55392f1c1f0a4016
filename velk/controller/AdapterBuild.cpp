// From a controller's answers to its part of the tree.

#include "RaidModel/Interface/controller/AdapterFeatures.h"
#include "RaidModel/Interface/query/FilterCollection.h"
#include "RaidModel/Interface/sas/SASPhy.h"
#include "foundation/Buffer.h"
#include "transport/config/ZyrAdapterConfigPage.h"
#include "transport/config/ZyrControllerConfig.h"
#include "transport/config/ZyrControllerConfigPage.h"
#include "transport/config/ZyrControllerFuncPage.h"
#include "transport/csmi/CSMIGetPhyInfo.h"
#include "transport/csmi/CSMISASCntlrConfig.h"
#include "transport/scsi/ZyrInquiry.h"
#include "velk/channel/VelkSASChannel.h"
#include "velk/channel/VelkSATAChannel.h"
#include "velk/channel/VelkSCSIChannel.h"
#include "velk/channel/VelkSataOnSASChannel.h"
#include "velk/controller/UnitList.h"
#include "velk/controller/UnitWalk.h"
#include "velk/controller/VelkAdapter.h"
#include "velk/controller/VelkConfig.h"
#include "velk/device/VelkHardDrive.h"

namespace {

using enum FeatureEnum;

// The same on every controller of the family.
constexpr std::int32_t kMaxID = 15, kMaxControllers = 4;

// For firmware that reports 0.
constexpr std::uint8_t kDefaultSmpPages = 5, kDefaultRaidMembers = 4, kDefaultSimpleVolumes = 7;

// Bits of the RAID definitions that the firmware reports. A report of 0x21 turns featRaid0 and
// featRaid10 on and leaves featRaid1 off.
constexpr std::uint32_t kRaid0Bit = 0x01, kRaid1Bit = 0x02, kRaid10Bit = 0x20;

// A reported 0 counts as no answer: orElse(0, 5) gives 5, while orElse(8, 5) gives 8.
template <typename Number>
Number orElse(Number reported, Number fallback) {
    return reported != 0 ? reported : fallback;
}

/// Where a controller answers before its own path is known.
_LDTree rootPath() { return {0}; }

// Asks at the root for the controller's page and takes the path from it. The result is empty if a
// page is missing or the path is empty or invalid, and VelkAdapter::build() then makes an
// unresponsive controller.
std::optional<_LDTree> findControllerPath(int adapterID) {
    const ZyrControllerConfig units(adapterID, rootPath(), 0);
    const std::optional<ZyrConfigPage> page = units.getConfigPage(1);
    if (!page) return std::nullopt;

    _LDTree path = ZyrControllerConfigPage(page->getUTPage()).getCT_Path();
    // A controller that pages its list one unit a portion has that page in the next one; where the
    // first holds none, its bytes are zeros. No controller lives at an empty path.
    if (path.empty()) {
        // With one unit a portion, portion 0 ends after its page 0, so page 0 of portion 1 is the
        // unit that an undivided list has as page 1.
        const ZyrControllerConfig next(adapterID, rootPath(), 1);
        const std::optional<ZyrConfigPage> first = next.getConfigPage(0);
        if (!first) return std::nullopt;
        path = ZyrControllerConfigPage(first->getUTPage()).getCT_Path();
    }
    return path.isValid() && !path.empty() ? std::optional(path) : std::nullopt;
}

/// A copy of the adapter's unit page, which may come in any portion of the list: a controller that
/// pages its list one unit a portion has only its own in the first.
std::optional<Buffer> findAdapterPage(const VelkAdapter& adapter,
                                      const ZyrControllerConfig& units) {
    // Kept as a copy because a later portion lives only inside forEachUnit() and is gone when that
    // returns.
    std::optional<Buffer> found;
    forEachUnit(adapter, units, adapter.getUnitsPerPage(), [&](const ZyrConfigPage& page) {
        if (page.getUT_Qualifier() == ZyrConfigPage::kChannel) found.emplace(page.getUTPage());
        // Answering false ends the walk at the first match, so no further portion is requested. A
        // portion that cannot be read also ends it, and then looks the same to the caller as a
        // list without such a page.
        return !found;
    });
    return found;
}

/// A controller whose only child is its feature table, with no flag set.
Owned<VelkAdapter> makeAdapter(VelkAdapter::Description description) {
    // Set here, so that responsive and unresponsive controllers both get it from their adapter ID.
    description.iocNumber = VelkAdapter::getAdapterIDtoIOCMap(description.adapterID);
    // The table has to exist first, because the controller's constructor takes a pointer to it.
    // Until addChild() hands it over, the local owner keeps it, so it is freed if the controller
    // cannot be made.
    auto featureTable = makeAnnounced<AdapterFeatures>();
    if (!featureTable) return nullptr;
    auto adapter = makeAnnounced<VelkAdapter>(description, featureTable.get());
    if (adapter) adapter->addChild(featureTable.release());
    return adapter;
}

// Nothing has been reported in this case, so the adapter ID doubles as the unique ID and the root
// serves as the path. Limits and reserved sizes keep the defaults of the description.
Owned<VelkAdapter> makeUnresponsiveAdapter(std::uint32_t adapterID) {
    return makeAdapter({.adapterID = adapterID,
                        .status = EnumControllerStatus::NotResponding,
                        .uniqueID = adapterID,
                        .path = rootPath()});
}

// Turns the answers into the values a controller is constructed with. A few are derived: with 2
// spares in the pool and 8 members per RAID 0, maxConfiguredDrives is 2 + 8 = 10. The reserved
// size at the end comes from the legacy field when the newer one reports 0.
VelkAdapter::Description describe(std::uint32_t adapterID, const _LDTree& path,
                                  const ZyrControllerConfigPage& unit,
                                  const ZyrControllerFuncPage& can) {
    return {
        .adapterID = adapterID,
        .limits = {.maxLogicalDrives = can.getCF_cPhysArrays(),
                   .maxArrays = can.getCF_cPhysArrays(),
                   .maxSpannedArrays = can.getCF_MaxRAID10(),
                   .maxChannels = can.getCF_MaxBusPerSystem(),
                   .maxID = kMaxID,
                   .maxDevicesPerArray = can.getCF_MaxMemberPerRAID0(),
                   .maxControllers = kMaxControllers},
        .maxConfiguredDrives = can.getCF_MaxSparesInPool() + can.getCF_MaxMemberPerRAID0(),
        .maxGlobalSpares = can.getCF_MaxSparesInPool(),
        .maxAssignedSparesPerArray = can.getCF_MaxSparesPerRAID(),
        .uniqueID = unit.getCT_UniqueId(),
        .path = path,
        .reservedInBeginning = unit.getCT_ReservedInBeginning(),
        .reservedInEnd =
            orElse<std::uint32_t>(unit.getCT_ReservedInEnd(), unit.getCT_ReservedInEndLegacy()),
    };
}

// Gives, for example, "1.2-3 (4)" for 1, 2, 3 and 4. The buffer is as large as a ShortText, and
// snprintf cuts a longer text to fit and still ends it with a null.
ShortText versionText(int major, int minor, int release, int build) {
    char text[sizeof(ShortText)];
    std::snprintf(text, sizeof text, "%d.%d-%d (%d)", major, minor, release, build);
    return text;
}

}  // namespace

/// Fills a new controller, as far as the controller answers.
class AdapterBuilder {
public:
    // Keeps references only, so the controller and its capabilities must outlive the builder.
    AdapterBuilder(VelkAdapter& adapter, const ZyrControllerFuncPage& capabilities)
        : adapter_(adapter), can_(capabilities) {}

    void fill(const ZyrControllerConfig& units, const char* driverName);

private:
    void takeFeatures();
    void takeLimits();
    void withdrawRaid();
    void takeIdentity(const ZyrAdapterConfigPage& page, const char* driverName);
    bool addChannels(const ZyrAdapterConfigPage& page);
    void readVersions(bool withBios);
    void addPhys();

    // Each goes in front, so hosts see the channels in reverse order.
    template <typename Node>
    void addChannel(Owned<Node> channel) {
        adapter_.addChild(channel.release(), 0);
    }

    VelkAdapter& adapter_;
    const ZyrControllerFuncPage& can_;
};

// There are three outcomes. Without a path the result is a controller marked as not responding; if
// one of the three queries fails, or there are no units besides its own, the result is null;
// otherwise it is a filled controller. The inquiry's data is not used here, only whether the
// command succeeded.
Owned<VelkAdapter> VelkAdapter::build(int adapterID, const char* driverName) {
    const std::optional<_LDTree> path = findControllerPath(adapterID);
    if (!path) return makeUnresponsiveAdapter(adapterID);

    const ZyrControllerFuncPage capabilities(adapterID, *path);
    const ZyrControllerConfig units(adapterID, *path, 0);
    const ZyrInquiry inquiry(adapterID, *path, ZyrInquiry::kStandardLength, 0);
    if (!capabilities.isCommandOK() || !units.isCommandOK() || !inquiry.isCommandOK()) {
        return nullptr;
    }
    // The count takes in the controller's own unit, so 1 means that it lists nothing else.
    if (units.getCC_Units() <= 1) return nullptr;

    const ZyrControllerConfigPage ownUnit(units.getConfigPage(0)->getUTPage());
    auto adapter = makeAdapter(describe(adapterID, *path, ownUnit, capabilities));
    // fill() reports no failure: if it stops early, the controller is still returned with what was
    // gathered up to then.
    if (adapter) AdapterBuilder(*adapter, capabilities).fill(units, driverName);
    return adapter;
}

// The order matters. takeLimits() stores the portion size that reading the unit list depends on.
// takeIdentity() sets the PCI address under which logical drive IDs and inquiry failures are
// remembered. addChannels() creates the channels and loads the device records that the unit walk
// looks up. Each early return leaves a controller that is usable as far as it was filled.
void AdapterBuilder::fill(const ZyrControllerConfig& units, const char* driverName) {
    takeFeatures();
    takeLimits();
    // Has to follow both calls above, since it overwrites values that they set.
    if (can_.getCF_RaidDefinitions() == 0) withdrawRaid();

    VelkConfig* config = makeAnnounced<VelkConfig>(0).release();
    if (!config) return;
    // From here the controller owns the node; the plain pointer stays in use as the place where
    // the walk puts logical drives.
    adapter_.addChild(config);

    const std::optional<Buffer> adapterUnit = findAdapterPage(adapter_, units);
    if (!adapterUnit) return;
    const ZyrAdapterConfigPage page(adapterUnit->view());
    takeIdentity(page, driverName);
    // A controller that is not responding keeps its identity and an empty configuration, and its
    // units are not walked.
    if (!addChannels(page)) return;

    const std::uint16_t interface = page.getAT_PhysInterface();
    UnitWalk(adapter_, *config, interface).run(units, adapter_.getUnitsPerPage());

    const bool isSAS = interface == ZyrAdapterConfigPage::kSAS;
    // Versions are read on both SAS interfaces, but the BIOS version and the phys only where the
    // interface is SAS itself.
    if (isSAS || interface == ZyrAdapterConfigPage::kSataOnSAS) readVersions(/*withBios=*/isSAS);
    if (isSAS) addPhys();
    // Comes last because the hard drives are not in the tree until the walk has added them.
    if (adapter_.hasFeature(featDDFCoercion)) {
        for (VelkHardDrive* drive : allOf<VelkHardDrive>(&adapter_)) drive->coerce();
    }
}

// Collects the flags in a table and sets them in one loop. RAID levels come from bits, most others
// directly from the capabilities page, and the three for mixing drive types are 1 whatever the
// firmware says.
void AdapterBuilder::takeFeatures() {
    const std::uint32_t levels = can_.getCF_RaidDefinitions();
    const std::pair<FeatureEnum, std::int32_t> flags[] = {
        {featRaid0, (levels & kRaid0Bit) != 0},
        {featRaid1, (levels & kRaid1Bit) != 0},
        {featRaid10, (levels & kRaid10Bit) != 0},
        {featQuickInit, can_.getCF_QuickInitSupport()},
        {featSimpleVolume, can_.getCF_ConfigureSingleDrive()},
        {featEnableHDDCache, can_.getCF_ChangeWriteCacheSettings()},
        {featDDFCoercion, can_.getCF_DDFDriveSizeCoercion()},
        {featAutoRebuild, can_.getCF_AutoReconstructSupport()},
        {featFlashBios, can_.getCF_BiosFlashingSupport()},
        {featMixedArrays, 1},
        {featSasProtectSataArrays, 1},
        {featSataProtectSasArrays, 1},
        {featMarkArrayBootable, can_.getCF_MarkBootArraySupport()},
        {featReactivateArray, can_.getCF_ReactivateArraySupport()},
        {feat64BitLBA, can_.getCF_Gt2TbSupport()},
    };
    for (const auto& [flag, value] : flags) adapter_.setFeature(flag, value);
}

void AdapterBuilder::takeLimits() {
    adapter_.smpPages_ = orElse(can_.getCF_MaxSmpPages(), kDefaultSmpPages);
    // Taken without a fallback, because 0 has a meaning of its own: forEachUnit() then treats the
    // list as one portion and requests no other.
    adapter_.unitsPerPage_ = can_.getCF_CF_cCCUnitsPerPage();
    adapter_.limits.maxTotalRAIDMembers = orElse(can_.getCF_MaxRAIDMembers(), kDefaultRaidMembers);
    // Stripe sizes are not asked for; every controller gets the range from 16 to 64 KiB.
    adapter_.properties.maxStripeSize = codeOf(EnumStripeSize::KiB64);
    adapter_.properties.minStripeSize = codeOf(EnumStripeSize::KiB16);

    VelkAdapter::FamilyLimits& family = adapter_.familyLimits_;
    family.maxRaid0Members = can_.getCF_MaxMemberPerRAID0();
    family.maxRaid1Members = can_.getCF_MaxMemberPerRAID1();
    family.maxRaid10Members = can_.getCF_MaxMemberPerRAID10();
    family.maxSimpleVolumes = orElse(can_.getCF_MaxSimpleVolumeCount(), kDefaultSimpleVolumes);
}

// Firmware without any RAID level may still report the limits and flags that go with them.
void AdapterBuilder::withdrawRaid() {
    adapter_.limits.maxTotalRAIDMembers = 0;
    // Rebuilds the whole struct, so that the member limits of RAID 0, 1 and 10 fall back to their
    // defaults while the number of simple volumes survives.
    adapter_.familyLimits_ = {.maxSimpleVolumes = adapter_.familyLimits_.maxSimpleVolumes};
    for (const Limit limit : {Limit::Arrays, Limit::SpannedArrays, Limit::LogicalDrives,
                              Limit::DevicesPerArray, Limit::GlobalSpares}) {
        adapter_.setLimit(limit, 0);
    }
    // The flags of the RAID levels themselves need no reset: this runs only when the reported
    // levels are 0, so takeFeatures() has already cleared them.
    for (const auto flag : {featSimpleVolume, featEnableHDDCache, featAutoRebuild, featQuickInit}) {
        adapter_.setFeature(flag, 0);
    }
}

void AdapterBuilder::takeIdentity(const ZyrAdapterConfigPage& page, const char* driverName) {
    AdapterProperties& properties = adapter_.properties;
    properties.pciVendorID = page.getAT_PCIVendorId();
    properties.pciDeviceID = page.getAT_PCIDeviceId();
    properties.pciSubVendorID = page.getAT_PCISubVendorId();
    properties.pciSubDeviceID = page.getAT_PCISubsystemId();
    properties.pciBus = page.getAT_PCIBus();
    properties.pciDevice = page.getAT_PCIDevice();
    properties.pciFunction = page.getAT_PCIDevFunct();
    properties.physicalSlot = page.getAT_PCIDevice();

    // The lookup compares the four PCI IDs assigned above, so it cannot move ahead of them. For a
    // controller that is not in the table, neither the device name nor the driver name is set. A
    // null driver name becomes an empty one.
    if (const ControllerModel* model = adapter_.findModel()) {
        properties.deviceName = model->name;
        adapter_.driverName_ = driverName ? driverName : "";
    }
}

// False for a controller that says it is not fit to be asked for its devices.
bool AdapterBuilder::addChannels(const ZyrAdapterConfigPage& page) {
    // Chooses the kind of channel by the physical interface and records the matching channel type.
    // A value that is none of the three named here is taken for parallel SCSI.
    switch (page.getAT_PhysInterface()) {
        case ZyrAdapterConfigPage::kSAS:
            adapter_.channelType_ = EnumChannelType::SAS;
            // Checked before any device is asked for. Of the interfaces, only SAS has its status
            // looked at here.
            if (page.getAT_Status() == ZyrAdapterConfigPage::kNotResponding) {
                adapter_.setAdapterStatus(EnumControllerStatus::NotResponding);
                return false;
            }
            adapter_.recoveredConfigErrors_ =
                page.getAT_Status() == ZyrAdapterConfigPage::kRecoveredConfigErrors;
            // Built in ascending order and each put in front: channels 0, 2 and 5 end up as
            // children 5, 2, 0, ahead of the feature table and the configuration.
            for (auto& channel : VelkSASChannel::build(&adapter_, &page)) {
                addChannel(std::move(channel));
            }
            break;
        case ZyrAdapterConfigPage::kSataOnSAS:
            adapter_.channelType_ = EnumChannelType::SATA;
            for (auto& channel : VelkSataOnSASChannel::build(&adapter_, &page)) {
                addChannel(std::move(channel));
            }
            break;
        case ZyrAdapterConfigPage::kSATA:
            adapter_.channelType_ = EnumChannelType::SATA;
            addChannel(VelkSATAChannel::build(&adapter_, &page));
            break;
        default:
            adapter_.channelType_ = EnumChannelType::SCSI;
            addChannel(VelkSCSIChannel::build(&adapter_, &page));
    }
    return true;
}

// If the query fails, both version texts stay as they were, and the rest of the controller is not
// affected.
void AdapterBuilder::readVersions(bool withBios) {
    const CSMISASCntlrConfig versions(adapter_.getAdapterID());
    if (!versions.isCommandOK()) return;

    adapter_.properties.driverVersion =
        versionText(versions.getDriverMajorRevision(), versions.getDriverMinorRevision(),
                    versions.getVornVersion(), versions.getDriverBuildVersion());
    if (!withBios) return;
    adapter_.properties.biosVersion =
        versionText(versions.getBIOSMajorVersion(), versions.getBIOSMinorVersion(),
                    versions.getBIOSReleaseRevision(), versions.getBIOSBuildRevision());
}

// Each phy passes into the controller's ownership, behind the children already there. A count of 0
// adds none.
void AdapterBuilder::addPhys() {
    const CSMIGetPhyInfo phys(adapter_.getAdapterID());
    for (int i = 0; i < phys.getPhyCount(); ++i) adapter_.addChild(phys.getPhy(i).release());
}
