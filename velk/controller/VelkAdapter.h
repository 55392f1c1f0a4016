#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>

#include "RaidModel/Interface/controller/Adapter.h"
#include "foundation/LDTree.h"
#include "foundation/ShMem.h"
#include "transport/config/ZyrDeviceDef.h"
#include "velk/VelkNode.h"
#include "velk/controller/Models.h"
#include "velk/flash/FlashPart.h"

class LogicalDriveSpec;
class ZyrGetEvents;
class ZyrMetaData;

/// One Velk controller as it was when the tree was built. Operations change the controller, not
/// this object: their effect shows in the next build. It takes no lock, and neither do its
/// process-wide tables, so use it inside a traced scope.
class VelkAdapter : public VelkNode<VelkAdapter, Adapter> {
public:
    static constexpr char kTypeName[] = "VelkAdapter";

    /// The known models, the more specific first, and then a row of zeros.
    static const ControllerModel Chips[];
    /// The flash chips that a firmware upgrade accepts, and then a row of zeros.
    static const FlashPart FlashPartsTable[];

    /// What a controller is made with. The build fills in the rest as it learns it.
    struct Description {
        std::uint32_t adapterID = 0;
        EnumControllerStatus status = EnumControllerStatus::Okay;
        AdapterLimits limits{};
        std::int32_t maxConfiguredDrives = 0;
        std::int32_t maxGlobalSpares = 0;
        std::int32_t maxAssignedSparesPerArray = 0;
        std::uint16_t iocNumber = 0;
        std::uint32_t uniqueID = 0;
        _LDTree path{};
        std::uint32_t reservedInBeginning = 0;
        std::uint32_t reservedInEnd = 0;
    };

    using Adapter::build;
    /// Asks a controller for all it has, and builds that part of the tree. One that does not tell
    /// its path gives a bare controller that is NotResponding; one that then does not describe
    /// itself gives null. Whatever else cannot be read is left out.
    static Owned<VelkAdapter> build(int adapterID, const char* driverName);

    VelkAdapter();
    /// The caller adds `featureTable` as a child, which makes the tree its owner.
    VelkAdapter(const Description& description, AdapterFeatures* featureTable);
    /// Also takes the path and the array counts, and opens the same event store. A copy has no
    /// feature table, so its flags read as 0.
    VelkAdapter(const VelkAdapter& other);

    void writeTo(Writer* writer) const override;

    // Operations on the controller

    using Adapter::getProgress;
    /// The task of the first logical drive that reports one. Always succeeds.
    Ret getProgress(Progress& progress) override;
    /// Switches the light of every hard drive, and succeeds if one of them took the request.
    Ret identifyDevice(bool on) override;
    Ret scanForDrives(bool inBackground) override;
    using Adapter::createLogicalDrive;
    /// kNotSupported for a RAID level that no Velk controller has.
    Ret createLogicalDrive(Addr address, LogicalDriveSpec& spec);

    /// Puts a snapshot of the arrays, spares and single drives at the start of `buffer`, or answers
    /// kResourceFailure, with the size needed as its unsigned return value, if it is too small.
    /// It holds metadata records, none of the drives' data.
    /// A record that cannot be read fails it with that read's answer, and leaves `buffer` alone.
    Ret getConfiguration(Buffer& buffer) override;
    using Adapter::setConfiguration;
    /// Restores a snapshot. That of a SCSI or SATA controller is written back to the same drives,
    /// whatever they hold now. That of a SAS controller is made anew on ready drives, and its
    /// mirrors are initialised: no data comes back, and no dedicated spare. kGeneralFailure if a
    /// record could not be restored; the others are. A damaged snapshot changes nothing.
    virtual Ret setConfiguration(Buffer& buffer);
    /// The first of the smallest drives of that interface type that are large enough, or -1.
    static int getIndexOfClosestReadyDrive(const std::vector<HardDrive*>& drives,
                                           std::uint32_t wantedSectors,
                                           std::uint32_t interfaceType);

    /// These controllers leave nothing to clean.
    void cleanConfiguration() {}

    /// Flashes the user flash image in that file and reads it back. The API return code is a
    /// Refusal. After FlashWriteFailed, FlashDiffers or FlashReadFailed the controller may hold
    /// broken firmware and should be flashed again before it restarts; every other failure leaves
    /// it untouched.
    Ret upgradeControllerFirmware(const char* pBaseFilename, bool skipCompatibilityChecks) override;

    // Hot spares

    /// Tries to remove the spares that are not ready, and gives their number as the unsigned return
    /// value. The probe asks no drive and takes every one as ready, so that number is 0.
    Ret testAllSpares() override;
    /// Starts at most one rebuild, on the first array that the controller reports degraded now
    /// that one of its spares fits: its dedicated ones, then the global ones. The tree may be older
    /// than the loss, so the controller's list of units is read, but only where the tree has a
    /// spare. It also succeeds when every attempt has failed.
    Ret activateSpares();

    // Events. Each query takes the controller's new events into a store that all processes share,
    // reacts to them and does the housekeeping. It then appends the stored events numbered `first`
    // and up, and answers as the event request did.

    using Adapter::getEvents;
    /// An "EventLog" element, which is empty if the request failed.
    Ret getEvents(std::uint32_t first, std::string& xml) override;
    /// The records as stored; none if the request failed.
    Ret getEvents(std::uint32_t first, std::vector<GenericRecord>& records) override;
    /// Translated, also if the request failed. Stops with -3 where the collection cannot grow.
    Ret getEvents(std::uint32_t first, MebraEventCollection& events) override;

    // What the controller reported

    _LDTree getPath() const { return path_; }
    /// The whole path of what the controller names by `relative`; none if that would be too long.
    std::optional<_LDTree> pathOf(const _LDTree& relative) const;
    /// The SCSI host number.
    std::uint16_t getIOCNumber() const { return iocNumber_; }
    /// Empty unless the controller is a known model.
    std::string getDriverName() const { return driverName_; }
    EnumChannelType getChannelType() const { return channelType_; }

    std::int32_t getNumBasicArrays() const { return numBasicArrays_; }
    void setNumBasicArrays(std::int32_t count) { numBasicArrays_ = count; }
    std::int32_t getNumSpannedArrays() const { return numSpannedArrays_; }
    void setNumSpannedArrays(std::int32_t count) { numSpannedArrays_ = count; }

    std::int32_t getLimit(Limit code) const override;
    std::int32_t getFeature(FeatureEnum flag) const override;
    void setFeature(FeatureEnum flag, std::int32_t value) override;
    bool hasFeature(FeatureEnum flag) const { return getFeature(flag) != 0; }

    /// A block count that comes in two words. The high one means nothing without feat64BitLBA.
    std::uint64_t blockCount(std::uint32_t low, std::uint32_t high) const;

    /// By channel ID, where Adapter::getChannel() goes by position. Null if there is none.
    Channel* getChannel(std::uint32_t channelID) const;

    /// Of several records for one device, the first is kept.
    void addDeviceDef(const ZyrDeviceDef& record);
    /// Copies a device's record. Without one, answers false and leaves `record` alone.
    bool getDeviceDef(std::uint32_t channel, std::uint32_t device, std::uint32_t lun,
                      ZyrDeviceDef& record) const;
    /// The same for LUN 0 of the device whose SAS address has these two words, as the SAS form of
    /// a record gives them. False also where two records give the address: neither can be told.
    bool findDeviceDef(std::uint32_t worldWideID0, std::uint32_t worldWideID1,
                       ZyrDeviceDef& record) const;

    /// Reads the SAS form of the controller's device list at `listPath` (its channel unit's),
    /// slice by slice, and hands each record to `take`. False if the first slice cannot be read; a
    /// later one that fails ends the list. The path is kept for readDeviceDefsAgain().
    bool readSASDeviceDefs(const _LDTree& listPath,
                           const std::function<void(const ZyrDeviceDef&)>& take);
    /// The same, at the path that the build read the list at: the devices' places now. False
    /// before a build has read one.
    bool readDeviceDefsAgain(const std::function<void(const ZyrDeviceDef&)>& take) const;

    /// How many units a portion of the controller's list holds; 0 when the list comes whole.
    unsigned getUnitsPerPage() const { return unitsPerPage_; }

    // The layout of its on-disk metadata

    /// The number of member slots in a record.
    std::uint8_t getMaxSmpPages() const { return smpPages_; }
    /// The slots that can be used: a record has no more than 16 entries, however long it is.
    int maxMembersInRecord() const;
    /// The bytes of a record.
    std::int32_t getReservedSectorLayoutSize() const;
    /// The bytes that a ZyrDefineArray request carries.
    std::int32_t getDefineArrayBlockSize() const;
    /// A record of zeros in this layout.
    ZyrMetaData blankMetaData() const;
    /// Reads the record of the array at `path`. A failure leaves `record` as it was.
    Ret readArrayMetaData(const _LDTree& path, ZyrMetaData& record) const;

    /// The ID on the bus of the drive that the controller has at `path` now: a unit's or a
    /// member's path, which follow a drive that moves. None if the controller cannot say. On SCSI
    /// and SATA controllers this is the port by which the drive's records and sectors are reached.
    std::optional<std::uint32_t> trueIDAt(const _LDTree& path) const;

    // What outlives the tree, until the library is unloaded. It is kept by the controller's place
    // on the PCI bus, since adapter IDs change when controllers come and go.

    /// The ID that the path has, or else the lowest that is free; 0 when all 1000 are held.
    std::int32_t registerLogicalDrive(const _LDTree& path);
    bool unregisterLogicalDrive(const _LDTree& path);
    /// Frees the IDs of all logical drives that are not below this object.
    void unregisterAbsentLogicalDrives();

    /// Devices that failed to give their vital product data, and are not asked again.
    void registerInquiryVPDFailure(const _LDTree& path);
    bool hadInquiryVPDFailure(const _LDTree& path) const;
    bool unregisterInquiryVPDFailure(const _LDTree& path);

    // The SCSI host numbers as of the last build. Only adapter IDs 0 to 7 have one; others read 0.

    static void setAdapterIDtoIOCMap(int adapterID, int iocNumber);
    static int getAdapterIDtoIOCMap(int adapterID);
    static void clearAdapterIDtoIOCMap() { adapterIDtoIOCMap.fill(0); }

private:
    friend class AdapterBuilder;

    /// The limits that the model has no field for.
    struct FamilyLimits {
        std::int32_t maxConfiguredDrives = 0;
        std::int32_t maxAssignedSparesPerArray = 0;
        std::int32_t maxRaid0Members = 0;
        std::int32_t maxRaid1Members = 0;
        std::int32_t maxRaid10Members = 0;
        std::int32_t maxSimpleVolumes = 0;
    };

    /// The first row of Chips that matches the PCI identity, or null.
    const ControllerModel* findModel() const;

    /// What every event query begins with: the two below.
    Ret poll();
    /// Numbers and stores the new events that are valid, and reacts to all.
    Ret updateEvents();
    /// Refreshes the status lights and rescans after a slot change. If no task runs, also puts a
    /// spare to work and frees the IDs of vanished logical drives. At most once in 15 seconds.
    void doHousekeepingActions();
    /// Starts the initialisations, verifies and rebuilds that the firmware asks for.
    void handleEvents(const ZyrGetEvents& request);

    /// Adapter IDs from this one up have no SCSI host number.
    static constexpr std::size_t kMappedAdapterIDs = 8;
    static std::array<std::int32_t, kMappedAdapterIDs> adapterIDtoIOCMap;

    _LDTree path_;
    std::uint16_t iocNumber_ = 0;
    std::uint32_t uniqueID_ = 0;
    std::string driverName_;
    EnumChannelType channelType_ = EnumChannelType::SCSI;
    bool recoveredConfigErrors_ = false;
    FamilyLimits familyLimits_;
    std::uint8_t smpPages_ = 0;
    std::uint8_t unitsPerPage_ = 0;
    std::int32_t numBasicArrays_ = 0;
    std::int32_t numSpannedArrays_ = 0;
    AdapterFeatures* featureTable_ = nullptr;
    std::unordered_map<std::uint64_t, ZyrDeviceDef> deviceDefs_;
    /// From a SAS address to the key of its record in `deviceDefs_`, or to kSharedAddress.
    std::unordered_map<std::uint64_t, std::uint64_t> deviceKeysByAddress_;
    std::optional<_LDTree> deviceListPath_;
    ShMem eventStore_;
};
