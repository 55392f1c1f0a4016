#pragma once

#include <string>

#include "RaidModel/Interface/channel/DeviceHolder.h"
#include "RaidModel/Interface/controller/AdapterProperties.h"
#include "RaidModel/Interface/controller/FeatureEnum.h"
#include "RaidModel/Interface/controller/RaidSupportInfo.h"
#include "foundation/AddrCollection.h"
#include "foundation/Ret.h"

class AdapterFeatures;
class Buffer;
class Channel;
class LogicalDrive;
class LogicalDriveSpec;
class MebraEventCollection;
class Progress;
class ProgressCollection;
class SASChannel;
class SASConnector;
class SATAChannel;
class SCSIChannel;
struct GenericRecord;

/// One RAID controller. It stamps its ID and library type into all that is added below it, and
/// keeps lists of those objects by class. A controller family overrides the operations it supports.
class Adapter : public DeviceHolder {
public:
    static constexpr char kTypeName[] = "Adapter";
    static constexpr char kElementName[] = "Controller";

    Adapter();
    Adapter(EnumAdapterType adapterType, std::uint32_t adapterID, EnumControllerStatus status,
            const char* biosVersion, const char* firmwareVersion, const char* driverVersion,
            std::int32_t physicalSlot, bool unattended, std::int32_t maxLogicalDrives,
            std::int32_t maxArrays, std::int32_t maxSpannedArrays, std::int32_t maxChannels,
            std::int32_t maxID, std::int32_t maxDevicesPerArray, std::int32_t maxControllers);
    /// Rebuilds the controller and all below it from its element, and leaves the parser on the
    /// element's end.
    explicit Adapter(SimpleXmlParser& parser);
    /// Takes `properties` and `policies` only: not the address, the limits or the features.
    Adapter(const Adapter& other);
    /// Takes what operator==() compares, and the alarm state, the JBOD limit and the policies.
    Adapter& operator=(const Adapter& other);
    ~Adapter() override;

    /// Compares type, ID, status, the BIOS, firmware and driver versions, and the slot.
    virtual bool operator==(const Adapter& other) const;

    bool isInstanceOf(const char* name) const override {
        return sameName(name, kTypeName) || RaidObject::isInstanceOf(name);
    }
    const char* typeName() const override { return kTypeName; }
    const char* serializedName() const override { return kElementName; }
    void writeTo(Writer* writer) const override;
    void descendantAdded(RaidObject* object) override;
    virtual void build(SimpleXmlParser& parser);

    EnumAdapterType getAdapterType() const { return properties.adapterType; }
    /// Also sets the library type that goes with `type`.
    void setAdapterType(EnumAdapterType type);
    EnumControllerStatus getAdapterStatus() const { return properties.adapterStatus; }
    void setAdapterStatus(EnumControllerStatus status) { properties.adapterStatus = status; }
    const char* getBiosVersion() const { return properties.biosVersion.c_str(); }
    const char* getFirmwareVersion() const { return properties.firmwareVersion.c_str(); }
    const char* getDeviceDriverVersion() const { return properties.driverVersion.c_str(); }
    const char* getFirmwareBootVersion() const { return firmwareBootVersion.c_str(); }
    std::int32_t getPhysicalSlot() const { return properties.physicalSlot; }
    bool isUnattended() const { return properties.unattended; }
    EnumAlarmState getAlarmState() const { return properties.alarmState; }
    std::int32_t getMaxTopLevelLogicalDrives() const { return properties.maxTopLevelLogicalDrives; }
    std::uint32_t getReservedInBeginning() const { return properties.reservedInBeginning; }
    std::uint32_t getReservedInEnd() const { return properties.reservedInEnd; }
    virtual std::uint32_t getCacheMemory() const { return 0; }
    virtual std::uint32_t getInstalledMemory() const { return 0; }

    /// A limit that this class does not keep reads as 0 and cannot be set.
    virtual std::int32_t getLimit(Limit code) const;
    virtual void setLimit(Limit code, std::int32_t value);

    /// Without a feature table, every flag reads as 0 and cannot be set.
    virtual std::int32_t getFeature(FeatureEnum flag) const;
    virtual void setFeature(FeatureEnum flag, std::int32_t value);

    // The objects below, in the order added. Null past the end.

    Channel* getChannel(std::uint32_t index) const { return entryAt(channels, index); }
    SCSIChannel* getSCSIChannel(std::uint32_t index) const { return entryAt(scsiChannels, index); }
    SASChannel* getSASChannel(std::uint32_t index) const { return entryAt(sasChannels, index); }
    SATAChannel* getSATAChannel(std::uint32_t index) const { return entryAt(sataChannels, index); }
    SASConnector* getSASConnector(std::uint32_t index) const {
        return entryAt(sasConnectors, index);
    }
    /// Members of a hierarchical logical drive are not listed.
    LogicalDrive* getLogicalDrive(std::uint32_t index) const {
        return entryAt(logicalDrives, index);
    }

    // Configuration

    virtual Ret createLogicalDrive(const LogicalDriveSpec&) { return notSupported(); }
    virtual Ret deleteAllArrays() { return notSupported(); }
    virtual Ret resetAdapterRaidConfig() { return notSupported(); }
    virtual Ret getConfiguration(Buffer&) { return notSupported(); }
    virtual Ret setConfiguration(const Buffer&) { return notSupported(); }
    virtual Ret scanForDrives(bool /*inBackground*/) { return notSupported(); }
    virtual Ret testAllSpares() { return notSupported(); }
    virtual Ret initializeHardDriveSet(AddrCollection&, bool) { return notSupported(); }
    virtual Ret protectHardDriveSet(AddrCollection&, bool, bool) { return notSupported(); }
    virtual Ret clearPPITable() { return notSupported(); }
    virtual Ret clearNvsRam() { return notSupported(); }

    // Tasks

    virtual Ret getProgress(Progress&) { return notSupported(); }
    /// Adds what getProgress(Progress&) reports, if that succeeds.
    virtual Ret getProgress(ProgressCollection& tasks);
    virtual Ret abortTask(std::uint32_t /*taskID*/) { return notSupported(); }
    virtual Ret setTaskPriority(std::uint32_t /*taskID*/, EnumPriorityLevel) {
        return notSupported();
    }
    virtual Ret setDefaultLDTaskPriority(EnumPriorityLevel, bool) { return notSupported(); }
    virtual Ret setDataScrubActive(bool) { return notSupported(); }
    virtual Ret setDataScrubRate(EnumPriorityLevel) { return notSupported(); }
    virtual Ret setDataScrubRate(std::uint32_t) { return notSupported(); }
    virtual Ret setCopyBack(bool) { return notSupported(); }

    // Events, logs and statistics

    virtual Ret getEvents(std::string&) { return notSupported(); }
    virtual Ret getEvents(std::uint32_t /*first*/, std::string&) { return notSupported(); }
    virtual Ret getEvents(std::uint32_t /*first*/, std::vector<GenericRecord>&) {
        return notSupported();
    }
    virtual Ret getEvents(MebraEventCollection&) { return notSupported(); }
    virtual Ret getEvents(std::uint32_t /*first*/, MebraEventCollection&) { return notSupported(); }
    virtual Ret getControllerLog(EnumLogTypeRequest, char* /*text*/, unsigned long& /*size*/) {
        return notSupported();
    }
    virtual Ret getControllerLog(EnumLogTypeRequest, char* /*xml*/, unsigned long& /*xmlSize*/,
                                 char* /*csv*/, unsigned long& /*csvSize*/) {
        return notSupported();
    }
    virtual Ret clearControllerLog(EnumLogTypeRequest) { return notSupported(); }
    virtual Ret getSmartStats(char* /*text*/, unsigned long& /*size*/) { return notSupported(); }
    virtual Ret setStatisticDataCollectionMode(bool) { return notSupported(); }
    virtual Ret resetStatisticsCounters() { return notSupported(); }

    // Maintenance

    virtual Ret identifyDevice(bool /*on*/) { return notSupported(); }
    virtual Ret setAlarmState(EnumAlarmState) { return notSupported(); }
    virtual Ret setDefective() { return notSupported(); }
    virtual Ret setAttendanceMode(bool) { return notSupported(); }
    virtual Ret setBiosMenu(EnumBiosMode) { return notSupported(); }
    virtual Ret setAutoFailoverEnabled(bool) { return notSupported(); }
    virtual Ret pauseResumeIO(std::uint32_t) { return notSupported(); }
    virtual Ret isPaused(bool&) { return notSupported(); }
    virtual Ret resetController() { return notSupported(); }
    virtual Ret upgradeControllerFirmware(const char* /*imagePath*/, bool) {
        return notSupported();
    }
    virtual Ret startControllerDiagnostic(EnumAdapterDiagType) { return notSupported(); }
    virtual Ret startBatteryCalibration() { return notSupported(); }

    // Caches, performance and power

    virtual Ret setPhysicalDriveCache(EnumHardDriveCacheMode, EnumHardDriveCacheMode) {
        return notSupported();
    }
    virtual Ret addDriveToTavroCachePool(AddrCollection&) { return notSupported(); }
    virtual Ret removeDriveFromTavroCachePool(AddrCollection&) { return notSupported(); }
    virtual Ret setTavroCacheFetchRate(std::uint32_t) { return notSupported(); }
    virtual Ret setTavroCacheRWFactor(std::uint32_t, std::uint32_t) { return notSupported(); }
    virtual Ret setPerformanceMode(EnumPerformanceMode) { return notSupported(); }
    virtual Ret setSataNCQ(bool) { return notSupported(); }
    virtual Ret setPMStayAwakePeriod(std::uint32_t, std::uint32_t, std::uint32_t, std::uint8_t) {
        return notSupported();
    }
    virtual Ret setPMSpinupLimits(std::uint32_t, std::uint32_t) { return notSupported(); }
    virtual Ret setPMUTCToLocalTimeDiff(std::int32_t) { return notSupported(); }

protected:
    AdapterProperties properties;
    AdapterPolicies policies;
    AdapterLimits limits;
    ShortText firmwareBootVersion;
    std::uint32_t longSerialNum = 0;

    /// Only a rebuilt controller has these two. Its table is not one of its children.
    std::unique_ptr<AdapterFeatures> features;
    std::vector<RaidSupportInfo> raidSupportInfo;

    std::vector<Channel*> channels;
    std::vector<SCSIChannel*> scsiChannels;
    std::vector<SASChannel*> sasChannels;
    std::vector<SATAChannel*> sataChannels;
    std::vector<SASConnector*> sasConnectors;
    std::vector<LogicalDrive*> logicalDrives;

private:
    /// The field behind a code, as const as `adapter` is, or null.
    template <typename Self>
    static auto limitField(Self& adapter, Limit code) -> decltype(&adapter.limits.maxID);
    void fileChannel(Channel* channel);

    void readIdentity();
    void readProperties();
    void linkAssignedSpares();
};
