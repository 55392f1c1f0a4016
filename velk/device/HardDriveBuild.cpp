// From a drive's record and its own answers to its object.

#include <optional>

#include "RaidModel/Interface/channel/Channel.h"
#include "RaidModel/Interface/sas/SASPhy.h"
#include "transport/identity/ZyrProtocolSpecificPort.h"
#include "transport/identity/ZyrTestUnitReady.h"
#include "transport/scsi/ZyrInquiry.h"
#include "transport/scsi/ZyrInquiryVPD.h"
#include "velk/controller/VelkAdapter.h"
#include "velk/device/VelkHardDrive.h"

/// What a drive at a member's path says of itself before its record is chosen. Its build then takes
/// the serial number and the SAS address from these pages rather than asking again.
struct VelkHardDrive::SelfReport {
    // Members are initialised in the order of their declaration, so `pages` must stay declared
    // before `listed`, which reads it. `listed` is settled before the address is asked for and
    // keeps the result of the first request, whatever becomes of the second.
    SelfReport(int adapterID, const _LDTree& path)
        : pages(adapterID, path, 0), listed(pages.isCommandOK()) {
        hasAddress = pages.getSASAddress(first, second);
    }

    ZyrInquiryVPD pages;
    /// Whether the drive told which pages it has.
    const bool listed;
    // Mean something only if `hasAddress` is set. `second` ends up as WWN0 and `first` as WWN1,
    // and findDeviceDef takes them in that order too, `second` before `first`.
    std::uint32_t first = 0, second = 0;
    bool hasAddress = false;
};

namespace {

using Description = VelkHardDrive::Description;

// On a parallel or a plain SATA bus, the drive itself is reached by its ID and not as a unit.
_LDTree physicalPathOf(const ZyrDeviceDef& record, const Channel& channel,
                       const _LDTree& unitPath) {
    // Either sign of SAS, in the record or in the channel, keeps the unit path. Otherwise only the
    // last byte is filled: device 5 is reached at {0, 0, 0, 0, 5}.
    if (record.isSAS() || channel.getChannelType() == EnumChannelType::SAS) return unitPath;
    return {0, 0, 0, 0, static_cast<std::uint8_t>(record.getSD_Device())};
}

void takeRecord(Description& drive, const ZyrDeviceDef& record, const VelkAdapter& adapter) {
    drive.size = adapter.blockCount(record.getSD_Capacity(), record.getSD_CapacityHigh());
    drive.configuredSingle = record.has(ZyrDeviceDef::kConfiguredSingle);
    drive.pfaError = record.has(ZyrDeviceDef::kPfaError);
    drive.pfaSupported = (record.getSD_Capability() & ZyrDeviceDef::kPfaSupported) != 0;

    drive.writeCacheSupported = adapter.hasFeature(FeatureEnum::featEnableHDDCache);
    // Without the feature the mode stays Unknown, the default of Description, and a clear flag in
    // the record is not taken for Disabled.
    if (!drive.writeCacheSupported) return;
    drive.writeCacheMode = record.has(ZyrDeviceDef::kWriteCacheOn)
                               ? EnumHardDriveCacheMode::Enabled
                               : EnumHardDriveCacheMode::Disabled;
}

void readPartitions(Description& drive, std::uint32_t adapterID) {
    // A drive that is not ready keeps the defaults, `hasPartition` Unknown and `osPartition`
    // false, so stateOf does not make it Partitioned.
    if (!ZyrTestUnitReady(adapterID, drive.physicalPath).isUnitReady()) return;
    drive.hasPartition = VelkHardDrive::hasOSPartition(adapterID, drive.physicalPath);
    // Here Unknown counts as a partition. A ready drive whose table cannot be read or judged
    // therefore turns from Ready to Partitioned.
    drive.osPartition = drive.hasPartition != EnumLogicalDriveHasPartition::No;
}

// A failed drive or a spare stays what it is, whatever its partition table looks like.
EnumPhysicalDeviceState stateOf(const Description& drive, EnumPhysicalDeviceState reported) {
    using enum EnumPhysicalDeviceState;
    // This comes first, so a configured single drive is Online even if it was reported Ready and
    // has a partition table.
    if (drive.configuredSingle) return Online;
    return drive.osPartition && reported == Ready ? Partitioned : reported;
}

void readUnitSerialNumber(DeviceTexts& texts, VelkAdapter& adapter, const _LDTree& path,
                          VelkHardDrive::SelfReport* report) {
    // The adapter remembers the paths where the list of pages failed. Such a path is not asked
    // again, and the serial number stays "none".
    if (adapter.hadInquiryVPDFailure(path)) return;
    std::optional<ZyrInquiryVPD> own;
    // Only a build without a report sends a request of its own. The optional keeps that object
    // alive for as long as `pages` refers to it.
    if (!report) own.emplace(adapter.getAdapterID(), path, 0);
    ZyrInquiryVPD& pages = report ? report->pages : *own;
    const bool listed = report ? report->listed : pages.isCommandOK();
    if (!listed) return adapter.registerInquiryVPDFailure(path);

    texts.serialNumber =
        DeviceTexts::serialNumberFromPage(texts.vendor, pages.getUnitSerialNumber());
}

DeviceTexts readTexts(const ZyrInquiry& inquiry, VelkAdapter& adapter, std::uint32_t lun,
                      VelkHardDrive::SelfReport* report) {
    DeviceTexts texts(inquiry);
    // The constructor has already set the vendor, which decides the source. Only the inquiry data
    // gives both numbers; on the other way the FRU number stays "none".
    if (texts.hasInquiryNumbers()) {
        texts.readInquiryNumbers(adapter.getAdapterID(), inquiry.getPath(), lun);
    } else {
        readUnitSerialNumber(texts, adapter, inquiry.getPath(), report);
    }
    // readInquiryNumbers stores its fields untrimmed. A serial number from the page has been
    // trimmed before, and a second pass does it no harm.
    DeviceTexts::trim(texts.serialNumber);
    DeviceTexts::trim(texts.fruNumber);
    return texts;
}

/// A speed as the SAS form of a record gives it.
PhysicalDevice::Speed linkSpeed(int code, EnumChannelType interface) {
    constexpr int kRates[] = {150, 300};
    // The code is an index into the table: 0 gives 150 and 1 gives 300. Any other code must be
    // turned away before the lookup and gives an empty Speed.
    if (code < 0 || code >= std::ssize(kRates)) return {};
    return {kRates[code], VelkHardDrive::getEnumeratedSpeed(kRates[code], interface)};
}

}  // namespace

Owned<VelkHardDrive> VelkHardDrive::build(VelkAdapter* adapter, Channel* channel,
                                          std::uint32_t deviceID, std::uint32_t lun,
                                          const _LDTree& path, EnumPhysicalDeviceState state) {
    if (!adapter || !channel) return nullptr;
    ZyrDeviceDef record;
    if (!adapter->getDeviceDef(channel->getChannelID(), deviceID, lun, record)) return nullptr;
    // Without a report, the private build asks the drive for its serial number page and SAS
    // address itself.
    return build(*adapter, *channel, record, path, state, nullptr);
}

VelkHardDrive::Member VelkHardDrive::buildMember(VelkAdapter& adapter, const _LDTree& path,
                                                 const Place& recorded, bool byTrueID,
                                                 EnumPhysicalDeviceState state) {
    ZyrDeviceDef record;
    if (byTrueID) {
        const std::optional<std::uint32_t> trueID = adapter.trueIDAt(path);
        Channel* channel = adapter.getChannel(recorded.channelID);
        // The drive's own ID goes before the recorded one, but the channel is the recorded one in
        // either case. If the record says device 3 and the drive answers as 5, the entry for 5 is
        // read; without an answer it is the entry for 3.
        if (!channel || !adapter.getDeviceDef(recorded.channelID,
                                              trueID.value_or(recorded.deviceID), 0, record)) {
            return {nullptr, Placing::Nowhere};
        }
        // The placing is given even if the build returns null, so a caller can tell a silent drive
        // from a place that the controller does not list.
        return {build(adapter, *channel, record, path, state, nullptr),
                trueID ? Placing::ByDrive : Placing::ByRecord};
    }

    SelfReport report(adapter.getAdapterID(), path);
    Channel* channel = nullptr;
    // A record found by address is used only if the adapter also knows its channel. Otherwise
    // `channel` stays null and the recorded place is tried below.
    if (report.hasAddress && adapter.findDeviceDef(report.second, report.first, record)) {
        channel = adapter.getChannel(record.getSD_Channel());
    }
    const Placing placing = channel ? Placing::ByDrive : Placing::ByRecord;
    if (!channel) {
        channel = adapter.getChannel(recorded.channelID);
        // This lookup fills `record` again, over anything the search by address left there, so
        // that the record and `channel` describe the same place.
        if (!channel || !adapter.getDeviceDef(recorded.channelID, recorded.deviceID, 0, record)) {
            return {nullptr, Placing::Nowhere};
        }
    }
    return {build(adapter, *channel, record, path, state, &report), placing};
}

Owned<VelkHardDrive> VelkHardDrive::build(VelkAdapter& adapter, Channel& channel,
                                          const ZyrDeviceDef& record, const _LDTree& path,
                                          EnumPhysicalDeviceState state, SelfReport* report) {
    const std::uint32_t lun = record.getSD_LUN();
    const _LDTree physicalPath = physicalPathOf(record, channel, path);
    const ZyrInquiry inquiry(adapter.getAdapterID(), physicalPath, ZyrInquiry::kStandardLength,
                             lun);
    // The standard inquiry decides whether there is a drive to build. Nothing else is asked of one
    // that does not answer it.
    if (!inquiry.isCommandOK()) return nullptr;

    Description description{.deviceID = static_cast<std::uint32_t>(record.getSD_Device()),
                            .physicalPath = physicalPath};
    takeRecord(description, record, adapter);
    readPartitions(description, adapter.getAdapterID());
    // Needs `configuredSingle` from takeRecord and `osPartition` from readPartitions, so both must
    // have run. The state must be final before the object is made, since its constructor takes it
    // from the description.
    description.state = stateOf(description, state);
    description.texts = readTexts(inquiry, adapter, lun, report);

    auto drive = makeAnnounced<VelkHardDrive>(&adapter, &channel, description);
    if (!drive) return nullptr;
    // Must come before readSASAttachment: it may change `interfaceType` to SATA, and that decides
    // whether the drive is asked for a SAS address.
    drive->takeLink(record);
    if (channel.getChannelType() == EnumChannelType::SAS) {
        drive->readSASAttachment(record, report);
    }
    return drive;
}

void VelkHardDrive::takeLink(const ZyrDeviceDef& record) {
    const EnumChannelType channelType = channel->getChannelType();
    if (!record.isSAS()) {
        return setSpeeds(busSpeed(record, record.getSD_Speed(), channelType),
                         busSpeed(record, record.getSD_CurrentSpeed(), channelType));
    }

    // Set before the speeds, because linkSpeed chooses the code by the interface: 1 in the record
    // then gives 300 with SATA3000 and not SAS3000.
    if (record.has(ZyrDeviceDef::kSata)) interfaceType = EnumChannelType::SATA;
    setSpeeds(linkSpeed(record.getSD_Speed(), interfaceType),
              linkSpeed(record.getSD_CurrentSpeed(), interfaceType));

    // This tests the channel and not the drive, so a SATA drive on a SAS channel gets no port
    // numbers.
    if (channelType != EnumChannelType::SATA) return;
    sataPort = record.getSD_PortNumber();
    if (controller().hasFeature(FeatureEnum::feat64BitLBA)) {
        sataMultiplierPort = record.getSD_PortMultiplierId();
    }
}

// A SATA drive has phys here too, but neither a SAS address of its own nor an I_T nexus.
void VelkHardDrive::readSASAttachment(const ZyrDeviceDef& record, const SelfReport* report) {
    const bool isSAS = interfaceType == EnumChannelType::SAS;
    const int adapterID = controller().getAdapterID();

    std::uint32_t first = 0, second = 0;
    bool hasAddress = false;
    if (isSAS && report) {
        first = report->first;
        second = report->second;
        hasAddress = report->hasAddress;
    } else if (isSAS) {
        hasAddress = ZyrInquiryVPD(adapterID, physicalPath_, 0).getSASAddress(first, second);
    }
    // The address that the drive gave goes before the one in its record. For a SATA drive
    // `hasAddress` is never set, so it gets the record's.
    setWWN0(hasAddress ? second : record.getSD_WorldWideID0());
    setWWN1(hasAddress ? first : record.getSD_WorldWideID1());

    // The request takes the drive's WWN, so both halves must have been set by now.
    const ZyrProtocolSpecificPort port(adapterID, physicalPath_, getWWN());
    if (isSAS) {
        I_T_nexusLossTime = port.getITNexusLossTime();
        I_T_nexusLossTimeChangeable = port.getITNexusLossTimeChangeable();
    }
    for (int i = 0; i < port.getPhyCount(); ++i) addChild(port.getPhy(i).release());
}

int VelkHardDrive::translateSpeed(int rate, int busWidth, int /*synchronousOffset*/) {
    // The division comes first and drops any odd tenths. A rate of 1600 gives 160 on an 8-bit bus
    // and 320 on a 16-bit one, which getEnumeratedSpeed knows as SCSI320.
    constexpr int kTenths = 10, kWideBus = 16;
    return rate / kTenths * (busWidth == kWideBus ? 2 : 1);
}

EnumSpeed VelkHardDrive::getEnumeratedSpeed(int speed, EnumChannelType channelType) {
    using enum EnumChannelType;
    using enum EnumSpeed;
    static constexpr struct {
        EnumChannelType channelType;
        int speed;
        EnumSpeed code;
    } kSpeeds[] = {
        {SAS, 150, SAS1500},   {SAS, 300, SAS3000},   {SAS, 600, SAS6000}, {SATA, 150, SATA1500},
        {SATA, 300, SATA3000}, {SATA, 600, SATA6000}, {SCSI, 5, SCSI5},    {SCSI, 10, SCSI10},
        {SCSI, 20, SCSI20},    {SCSI, 40, SCSI40},    {SCSI, 80, SCSI80},  {SCSI, 160, SCSI160},
        {SCSI, 320, SCSI320},
    };
    // Speed and channel type must both match exactly, with no rounding to the nearest row: 300 is
    // SAS3000 on SAS, SATA3000 on SATA, and Unset on SCSI.
    for (const auto& row : kSpeeds) {
        if (row.channelType == channelType && row.speed == speed) return row.code;
    }
    return Unset;
}

PhysicalDevice::Speed VelkHardDrive::busSpeed(const ZyrDeviceDef& record, int rate,
                                              EnumChannelType channelType) {
    const int speed = translateSpeed(rate, record.getSD_BWidth(), record.getSD_SOffset());
    // The number is kept even where no code fits it: a rate of 330 on an 8-bit bus gives 33 with
    // Unset.
    return {speed, getEnumeratedSpeed(speed, channelType)};
}
