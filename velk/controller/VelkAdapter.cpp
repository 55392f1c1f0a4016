#include "velk/controller/VelkAdapter.h"

#include <algorithm>

#include "RaidModel/Interface/channel/Channel.h"
#include "RaidModel/Interface/controller/AdapterFeatures.h"
#include "RaidModel/Interface/query/FilterCollection.h"
#include "RaidModel/Interface/task/Progress.h"
#include "RaidModel/Interface/xml/XmlFields.h"
#include "transport/config/ZyrAdapterPhysDevicePage.h"
#include "transport/identity/ZyrGetTrueID.h"
#include "transport/metadata/ZyrMetaData.h"
#include "transport/metadata/ZyrReadMetaData.h"
#include "transport/tasks/ZyrRescan.h"
#include "velk/PathText.h"
#include "velk/device/VelkHardDrive.h"
#include "velk/logical/VelkBasicLogicalDrive.h"

namespace {

ShMem eventStoreOf(int adapterID) {
    char suffix[sizeof "--2147483648-evt"];
    std::snprintf(suffix, sizeof suffix, "-%d-evt", adapterID);
    return ShMem(EnumAdapterType::Velk, suffix);
}

std::uint64_t deviceKey(std::uint16_t channel, std::uint16_t device, std::uint16_t lun) {
    return std::uint64_t{channel} << 32 | std::uint64_t{device} << 16 | lun;
}

std::uint64_t addressKey(std::uint32_t worldWideID0, std::uint32_t worldWideID1) {
    return std::uint64_t{worldWideID1} << 32 | worldWideID0;
}

/// No device key has bits this high.
constexpr std::uint64_t kSharedAddress = UINT64_MAX;

}  // namespace

decltype(VelkAdapter::adapterIDtoIOCMap) VelkAdapter::adapterIDtoIOCMap{};

VelkAdapter::VelkAdapter() : eventStore_(EnumAdapterType::Velk, "-x") {}

VelkAdapter::VelkAdapter(const Description& description, AdapterFeatures* featureTable)
    : VelkNode(EnumAdapterType::Velk, description.adapterID, description.status, "", "", "",
               MAX_LONG, /*unattended=*/true, description.limits.maxLogicalDrives,
               description.limits.maxArrays, description.limits.maxSpannedArrays,
               description.limits.maxChannels, description.limits.maxID,
               description.limits.maxDevicesPerArray, description.limits.maxControllers),
      path_(description.path),
      iocNumber_(description.iocNumber),
      uniqueID_(description.uniqueID),
      familyLimits_{description.maxConfiguredDrives, description.maxAssignedSparesPerArray},
      featureTable_(featureTable),
      eventStore_(eventStoreOf(description.adapterID)) {
    traceConstruction();
    properties.maxGlobalSpares = description.maxGlobalSpares;
    properties.reservedInBeginning = description.reservedInBeginning;
    properties.reservedInEnd = description.reservedInEnd;
}

VelkAdapter::VelkAdapter(const VelkAdapter& other)
    : VelkNode(other),
      path_(other.path_),
      numBasicArrays_(other.numBasicArrays_),
      numSpannedArrays_(other.numSpannedArrays_),
      eventStore_(eventStoreOf(other.getAdapterID())) {}

void VelkAdapter::writeTo(Writer* writer) const {
    Adapter::writeTo(writer);
    const FieldWriter write(writer);
    write("UniqueID", uniqueID_);
    write("maxConfiguredDrives", familyLimits_.maxConfiguredDrives);
    write("maxGlobalSpares", properties.maxGlobalSpares);
    write("maxAssignedSparesPerArray", familyLimits_.maxAssignedSparesPerArray);
    write("maxTotalRAIDMembers", limits.maxTotalRAIDMembers);
    write("maxRaid0Members", familyLimits_.maxRaid0Members);
    write("maxRaid1Members", familyLimits_.maxRaid1Members);
    write("maxRaid10Members", familyLimits_.maxRaid10Members);
    write("pciVendorID", properties.pciVendorID);
    write("pciDeviceID", properties.pciDeviceID);
    write("pciSubVendorID", properties.pciSubVendorID);
    write("pciSubDeviceID", properties.pciSubDeviceID);
    write("pciBus", properties.pciBus);
    write("pciDevice", properties.pciDevice);
    write("pciFunction", properties.pciFunction);
    write("driverName", driverName_.c_str());
    write("deviceName", properties.deviceName);
    write("recoveredConfigErrors", recoveredConfigErrors_);
    write("maxStripeSize", properties.maxStripeSize);
    write("minStripeSize", properties.minStripeSize);
    write("maxSimpleVolumes", familyLimits_.maxSimpleVolumes);
    writeLDPath(writer, path_);
}

Ret VelkAdapter::getProgress(Progress& progress) {
    progress.setType(EnumTaskType::None);
    progress.setStatus(EnumTaskState::None);
    for (VelkBasicLogicalDrive* logicalDrive : allOf<VelkBasicLogicalDrive>(this)) {
        const Ret ret = logicalDrive->getProgress(progress);
        if (succeeded(ret) && progress.getStatus() != EnumTaskState::None) return ret;
    }
    return Ret();
}

Ret VelkAdapter::identifyDevice(bool on) {
    return VelkHardDrive::identifyEach(allOf<HardDrive>(this), on);
}

Ret VelkAdapter::scanForDrives(bool inBackground) {
    return ZyrRescan(getAdapterID(), path_, inBackground).getRet();
}

std::optional<_LDTree> VelkAdapter::pathOf(const _LDTree& relative) const {
    return LDPathUtils::concat(path_, relative);
}

std::int32_t VelkAdapter::getLimit(Limit code) const {
    switch (code) {
        case Limit::ConfiguredDrives: return familyLimits_.maxConfiguredDrives;
        case Limit::AssignedSparesPerArray: return familyLimits_.maxAssignedSparesPerArray;
        case Limit::SimpleVolumes: return familyLimits_.maxSimpleVolumes;
        default: return Adapter::getLimit(code);
    }
}

std::int32_t VelkAdapter::getFeature(FeatureEnum flag) const {
    return featureTable_ ? featureTable_->getFeature(flag) : 0;
}

void VelkAdapter::setFeature(FeatureEnum flag, std::int32_t value) {
    if (featureTable_) featureTable_->setFeature(flag, value);
}

std::uint64_t VelkAdapter::blockCount(std::uint32_t low, std::uint32_t high) const {
    return hasFeature(FeatureEnum::feat64BitLBA) ? std::uint64_t{high} << 32 | low : low;
}

Channel* VelkAdapter::getChannel(std::uint32_t channelID) const {
    // There are eight at most.
    const auto found = std::ranges::find(channels, channelID, &Channel::getChannelID);
    return found == channels.end() ? nullptr : *found;
}

void VelkAdapter::addDeviceDef(const ZyrDeviceDef& record) {
    const std::uint64_t key =
        deviceKey(record.getSD_Channel(), record.getSD_Device(), record.getSD_LUN());
    if (!deviceDefs_.try_emplace(key, record).second) return;

    const std::uint64_t address =
        addressKey(record.getSD_WorldWideID0(), record.getSD_WorldWideID1());
    if (address == 0 || record.getSD_LUN() != 0) return;
    const auto [entry, isNew] = deviceKeysByAddress_.try_emplace(address, key);
    if (!isNew) entry->second = kSharedAddress;
}

bool VelkAdapter::getDeviceDef(std::uint32_t channel, std::uint32_t device, std::uint32_t lun,
                               ZyrDeviceDef& record) const {
    if (std::max({channel, device, lun}) > UINT16_MAX) return false;
    const auto found = deviceDefs_.find(deviceKey(channel, device, lun));
    if (found == deviceDefs_.end()) return false;
    record = found->second;
    return true;
}

bool VelkAdapter::findDeviceDef(std::uint32_t worldWideID0, std::uint32_t worldWideID1,
                                ZyrDeviceDef& record) const {
    const auto found = deviceKeysByAddress_.find(addressKey(worldWideID0, worldWideID1));
    if (found == deviceKeysByAddress_.end() || found->second == kSharedAddress) return false;
    record = deviceDefs_.at(found->second);
    return true;
}

int VelkAdapter::maxMembersInRecord() const {
    return std::min<int>(smpPages_, ZyrMetaData::kMaxEntries);
}

std::int32_t VelkAdapter::getReservedSectorLayoutSize() const {
    constexpr std::int32_t kFixedPart = 128, kExtension = 4;
    return kFixedPart + ZyrStoredMember::kSize * smpPages_ +
           (hasFeature(FeatureEnum::feat64BitLBA) ? kExtension : 0);
}

std::int32_t VelkAdapter::getDefineArrayBlockSize() const {
    constexpr std::int32_t kHeader = 4, kMemberEntry = 60;
    return kHeader + kMemberEntry * smpPages_;
}

ZyrMetaData VelkAdapter::blankMetaData() const {
    return ZyrMetaData(getReservedSectorLayoutSize(), smpPages_);
}

Ret VelkAdapter::readArrayMetaData(const _LDTree& path, ZyrMetaData& record) const {
    return ZyrReadMetaData(getAdapterID(), path, getReservedSectorLayoutSize())
        .readFromArray(record);
}

bool VelkAdapter::readSASDeviceDefs(const _LDTree& listPath,
                                    const std::function<void(const ZyrDeviceDef&)>& take) {
    deviceListPath_ = listPath;
    return readDeviceDefsAgain(take);
}

bool VelkAdapter::readDeviceDefsAgain(const std::function<void(const ZyrDeviceDef&)>& take) const {
    constexpr unsigned kPerSlice = ZyrAdapterPhysDevicePage::kMaxSASDevices;
    constexpr unsigned kMaxRecords = kPerSlice * (UINT8_MAX + 1);
    if (!deviceListPath_) return false;

    ZyrAdapterPhysDevicePage list(getAdapterID(), *deviceListPath_, 0);
    if (!list.isCommandOK()) return false;
    ZyrDeviceDef record;
    const unsigned count = std::min<unsigned>(list.getPhysDevCount(), kMaxRecords);
    for (unsigned i = 0; i < count && list.isCommandOK(); ++i) {
        if (i > 0 && i % kPerSlice == 0) list.getPage(i / kPerSlice);
        if (list.getSASDevice(i % kPerSlice, record)) take(record);
    }
    return true;
}

std::optional<std::uint32_t> VelkAdapter::trueIDAt(const _LDTree& path) const {
    return ZyrGetTrueID(getAdapterID(), path_, path).trueID();
}

void VelkAdapter::setAdapterIDtoIOCMap(int adapterID, int iocNumber) {
    if (adapterID < 0 || adapterID >= std::ssize(adapterIDtoIOCMap)) return;
    adapterIDtoIOCMap[adapterID] = iocNumber;
}

int VelkAdapter::getAdapterIDtoIOCMap(int adapterID) {
    if (adapterID < 0 || adapterID >= std::ssize(adapterIDtoIOCMap)) return 0;
    return adapterIDtoIOCMap[adapterID];
}
