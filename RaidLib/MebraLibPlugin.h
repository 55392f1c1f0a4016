#pragma once

#include <vector>

#include "RaidLib/MebraLib.h"
#include "RaidModel/Interface/task/ProgressCollection.h"
#include "foundation/AddrCollection.h"
#include "foundation/Buffer.h"
#include "foundation/DiskDiagnosticState.h"
#include "foundation/GenericRecord.h"
#include "foundation/LogicalDriveSpec.h"
#include "foundation/MebraEventCollection.h"
#include "foundation/SATACommand.h"
#include "foundation/SCSICommand.h"
#include "foundation/log/DebugMasks.h"

class RaidObject;

/// The operations on the objects of the current tree. Each comment begins with what `addrIN` must
/// name.
///
/// An operation answers -2 before the first build, -12 when the tree has no such object, -2 when
/// the object is of another class, and -13 when something throws; each of these writes an error
/// entry. Otherwise the answer is the object's own, which is -1 where its family lacks the
/// operation.
///
/// No operation changes the tree: build again to see what it did. Arguments stay the caller's, and
/// are not used after the call. For a `char**`, see MebraLib.
class MebraLibPlugin : public MebraLib {
public:
    explicit MebraLibPlugin(EnumMebraLibType type);
    ~MebraLibPlugin() override;

    /// Has `lib`'s controllers built into `proxy`, which stays the caller's. This object's current
    /// tree becomes an empty root that passes its children on to `proxy`.
    Ret getSystemConfigWithProxy(System* proxy, MebraLib* lib);

    /// Controller.
    virtual Ret createLogicalDrive(const Addr& addrIN, const LogicalDriveSpec& specIN);

    /// Controller. Hands out the events from that number on as an "EventLog" document.
    virtual Ret getEvents(const Addr& addrIN, unsigned long startEventNumberIN, char** xmlINOUT);

    /// Controller. Appends the stored records from that number on.
    virtual Ret getEvents(const Addr& addrIN, unsigned long startEventNumberIN,
                          std::vector<GenericRecord>& eventsINOUT);

    /// Controller. Appends the events that this process has not been given yet.
    virtual Ret getEvents(const Addr& addrIN, MebraEventCollection& eventsINOUT);

    /// Controller or enclosure.
    virtual Ret setAlarmState(const Addr& addrIN, EnumAlarmState stateIN);

    /// Controller. The state that the last build found.
    virtual Ret getAlarmState(const Addr& addrIN, EnumAlarmState& stateOUT);

    /// Controller. Restores an image made by getControllerConfiguration().
    virtual Ret setControllerConfiguration(const Addr& addrIN, EnumConfigurationSource sourceIN,
                                           const Buffer& imageIN);

    /// Controller. Saves its array configuration, not the arrays' data.
    virtual Ret getControllerConfiguration(const Addr& addrIN, Buffer& imageOUT);

    /// Controller. Hands out a log in a new buffer. If the controller fails, the old buffer is
    /// freed all the same, and the caller gets null and 0.
    virtual Ret getControllerLog(const Addr& addrIN, EnumLogTypeRequest logIN, char** pBufferOUT,
                                 unsigned long* buffSizeOUT);

    /// Controller. Fills the caller's buffer; the size goes in as its capacity.
    virtual Ret getControllerLog(const Addr& addrIN, EnumLogTypeRequest logIN, char* bufferOUT,
                                 unsigned long& sizeINOUT);

    /// Controller. Fills two buffers of the caller with the log as XML and as CSV.
    virtual Ret getControllerLog(const Addr& addrIN, EnumLogTypeRequest logIN, char* xmlOUT,
                                 unsigned long& xmlSizeINOUT, char* csvOUT,
                                 unsigned long& csvSizeINOUT);

    /// Controller. Hands out XML and CSV in new buffers. A pair with a null pointer is skipped.
    virtual Ret getControllerLog(const Addr& addrIN, EnumLogTypeRequest logIN, char** pXmlOUT,
                                 unsigned long* xmlSizeOUT, char** pCsvOUT,
                                 unsigned long* csvSizeOUT);

    /// Controller, as for the next four.
    virtual Ret clearControllerLog(const Addr& addrIN, EnumLogTypeRequest logIN);
    virtual Ret setDataScrubActive(const Addr& addrIN, bool activeIN);
    virtual Ret setDataScrubRate(const Addr& addrIN, EnumPriorityLevel rateIN);
    virtual Ret setDataScrubRate(const Addr& addrIN, unsigned long rateIN);
    virtual Ret pauseResumeIO(const Addr& addrIN, unsigned long commandIN);

    /// Controller; in the Velk family also an SES-2 enclosure. Flashes the image in that file.
    virtual Ret upgradeControllerFirmware(const Addr& addrIN, const char* pathIN, bool forceIN);

    /// Hard drive, as for the next one.
    virtual Ret upgradeSASDriveMicrocode(const Addr& addrIN, const char* pathIN,
                                         unsigned long chunkSizeIN, unsigned char modeIN);
    virtual Ret upgradeSATADriveMicrocode(const Addr& addrIN, const char* pathIN,
                                          unsigned long chunkSizeIN, unsigned char modeIN);

    /// Controller, as for all down to clearControllerNvsRam().
    virtual Ret isControllerPaused(const Addr& addrIN, bool& pausedOUT);
    virtual Ret setAutoFailover(const Addr& addrIN, bool enabledIN);
    virtual Ret resetController(const Addr& addrIN);
    virtual Ret setControllerPhysicalDriveCache(const Addr& addrIN,
                                                EnumHardDriveCacheMode sasModeIN,
                                                EnumHardDriveCacheMode sataModeIN);
    virtual Ret setDefaultLDTaskPriority(const Addr& addrIN, EnumPriorityLevel priorityIN,
                                         bool applyToRunningIN);
    virtual Ret setPerformanceMode(const Addr& addrIN, EnumPerformanceMode modeIN);
    virtual Ret setPMControllerStayAwakePeriod(const Addr& addrIN, unsigned long startIN,
                                               unsigned long stopIN, unsigned long utcOffsetIN,
                                               unsigned char daysIN);
    virtual Ret setPMControllerSpinupLimits(const Addr& addrIN, unsigned long internalIN,
                                            unsigned long externalIN);
    virtual Ret clearControllerNvsRam(const Addr& addrIN);

    /// Logical drive, as for the next one.
    virtual Ret setLogicalDriveName(const Addr& addrIN, const char* nameIN);
    virtual Ret setLogicalDriveCache(const Addr& addrIN, EnumLogicalDriveCacheMode readModeIN,
                                     EnumLogicalDriveCacheMode writeModeIN);

    /// Hard drive or logical drive. A type that the object has no task for answers -1. Only a
    /// secure erase takes the text.
    virtual Ret startTask(const Addr& addrIN, EnumTaskType typeIN, char* textIN);

    /// Hard drive. Every mode but Enabled turns the write cache off.
    virtual Ret setPhysicalDriveCache(const Addr& addrIN, EnumHardDriveCacheMode modeIN);

    /// Logical drive. Without `repairIN` it only verifies.
    virtual Ret synchronizeLogicalDrive(const Addr& addrIN, bool repairIN);

    /// Logical drive. Destroys its data, as does the next one.
    virtual Ret initializeLogicalDrive(const Addr& addrIN, EnumInitMethod methodIN,
                                       EnumPriorityLevel priorityIN);
    virtual Ret deleteLogicalDrive(const Addr& addrIN);

    /// Array.
    virtual Ret deleteArray(const Addr& addrIN);

    /// Logical drive, as for all down to setPMLogicalDriveTimers().
    virtual Ret setStripeSize(const Addr& addrIN, EnumStripeSize sizeIN);
    virtual Ret increaseLogicalDriveSize(const Addr& addrIN, const std::vector<ChunkSpec>& chunksIN,
                                         EnumPriorityLevel priorityIN);
    virtual Ret modifyLogicalDrive(const Addr& addrIN, const LogicalDriveSpec& specIN);
    virtual Ret setLogicalDriveBootable(const Addr& addrIN, bool bootableIN);
    virtual Ret setLogicalDriveState(const Addr& addrIN, EnumLogicalDeviceState stateIN,
                                     EnumLogicalDeviceFOCmd commandIN, unsigned long valueIN);
    virtual Ret setPMLogicalDriveEnabled(const Addr& addrIN, bool enabledIN);
    virtual Ret setPMLogicalDriveTimers(const Addr& addrIN, unsigned long slowDownIN,
                                        unsigned long powerOffIN, unsigned long verifyIN);

    /// Hard drive, as for the next one.
    virtual Ret createJBOD(const Addr& addrIN);
    virtual Ret deleteJBOD(const Addr& addrIN);

    /// Any physical device.
    virtual Ret setDeviceState(const Addr& addrIN, EnumPhysicalDeviceState stateIN);

    /// Hard drive, as for all the spare operations. A collection names the logical drives served.
    virtual Ret createGlobalHotSpare(const Addr& addrIN);
    virtual Ret createCandidateHotSpare(const Addr& addrIN);
    virtual Ret createAssignedHotSpare(const Addr& addrIN, const AddrCollection& logicalDrivesIN);
    virtual Ret deleteHotSpare(const Addr& addrIN);
    virtual Ret deleteAssignedHotSpare(const Addr& addrIN, const AddrCollection& logicalDrivesIN);

    /// Physical device, logical drive or channel; in the Velk family a controller, but no channel.
    virtual Ret identifyDevice(const Addr& addrIN, EnumIdentifyOption optionIN);

    /// Hard drive.
    virtual Ret initializeHardDrive(const Addr& addrIN);

    /// Controller, as for the next one. The collection names its hard drives.
    virtual Ret initializeHardDriveSet(const Addr& addrIN, AddrCollection& drivesIN,
                                       bool initializeIN);
    virtual Ret protectHardDriveSet(const Addr& addrIN, AddrCollection& drivesIN, bool protectIN,
                                    bool forceIN);

    /// Any physical device, as for the next one. The reply lands in the command's own buffers.
    virtual Ret scsiPassThruCommand(const Addr& addrIN, SCSICommand& commandINOUT);
    virtual Ret sataPassThruCommand(const Addr& addrIN, SATACommand& commandINOUT);

    /// Hard drive.
    virtual Ret downHardDrive(const Addr& addrIN, bool downIN);

    /// Controller, as for the next one. Only this form waits for the scan to end.
    virtual Ret syncRescan(const Addr& addrIN);
    virtual Ret asyncRescan(const Addr& addrIN);

    /// Controller, hard drive or logical drive; in the Velk family only the last. Hands out a
    /// "ProgressCollection" document; the next form appends to the caller's collection.
    virtual Ret getTasks(const Addr& addrIN, char** xmlINOUT);
    virtual Ret getTasks(const Addr& addrIN, ProgressCollection& tasksINOUT);

    /// Controller or logical drive; in the Velk family only the latter.
    virtual Ret setTaskPriority(const Addr& addrIN, unsigned long taskIDIN,
                                EnumPriorityLevel priorityIN);

    /// Controller; in the Velk family the logical drive instead.
    virtual Ret abortTask(const Addr& addrIN, unsigned long taskIDIN);

    /// Controller.
    virtual Ret testAllSpares(const Addr& addrIN);

    /// A physical device, or a controller for all its devices: then each is tried, and the answer
    /// is the last failure.
    virtual Ret setITNexusLossTime(const Addr& addrIN, unsigned short timeIN);

    /// Logical drive, as for the next one.
    virtual Ret createSnapshot(const Addr& addrIN, const Addr& targetIN, bool backupIN);
    virtual Ret removeSnapshot(const Addr& addrIN);

    /// Controller.
    virtual Ret setCopyBack(const Addr& addrIN, bool enabledIN);

    /// Hard drive, as for the next three.
    virtual Ret startDiskDiagnostic(const Addr& addrIN, EnumDiskDiagType typeIN);
    virtual Ret abortDiskDiagnostic(const Addr& addrIN);
    virtual Ret getDiskDiagnosticProgress(const Addr& addrIN, DISK_DIAGNOSTIC_STATE& stateOUT);
    virtual Ret getDiskDiagnosticResults(const Addr& addrIN, DISK_DIAGNOSTIC_STATE& stateOUT);

    /// Controller, as for the next one.
    virtual Ret startControllerDiagnostic(const Addr& addrIN, EnumAdapterDiagType typeIN);
    virtual Ret startBatteryCalibration(const Addr& addrIN);

    /// Hard drive.
    virtual Ret startHardDriveTask(const Addr& addrIN, EnumHardDriveTask taskIN);

    /// Controller.
    virtual Ret clearPPITable(const Addr& addrIN);

    /// An SES-2 enclosure, or one of its elements by item ID.
    virtual Ret setSesControlBytes(const Addr& addrIN, unsigned char byte0IN, unsigned char byte1IN,
                                   unsigned char byte2IN, unsigned char byte3IN);

    /// Controller, as for the next one. The collection names its hard drives.
    virtual Ret addDriveToTavroCachePool(const Addr& addrIN, AddrCollection& drivesIN);
    virtual Ret removeDriveFromTavroCachePool(const Addr& addrIN, AddrCollection& drivesIN);

    /// Logical drive.
    virtual Ret setTavroPreferredCache(const Addr& addrIN,
                                       EnumTavroCachePreferredSetting settingIN);

    /// Controller, as for the next four. getSmartStats() fills a buffer of the caller.
    virtual Ret setTavroCacheFetchRate(const Addr& addrIN, unsigned long rateIN);
    virtual Ret setTavroCacheRWFactor(const Addr& addrIN, unsigned long readFactorIN,
                                      unsigned long writeFactorIN);
    virtual Ret setSataNCQ(const Addr& addrIN, bool enabledIN);
    virtual Ret getSmartStats(const Addr& addrIN, char* bufferOUT, unsigned long& sizeINOUT);
    virtual Ret setStatisticDataCollectionMode(const Addr& addrIN, bool enabledIN);

    /// Hard drive. Sets or clears the password, which is neither kept nor logged.
    virtual Ret configureATAPassword(const Addr& addrIN, const char* passwordIN, bool setIN);

    /// Controller.
    virtual Ret resetStatisticsCounters(const Addr& addrIN);

private:
    // The steps that all operations share; see MebraLibMethods.h.
    Ret withObject(const char* scope, const Addr& addr,
                   const std::function<Ret(RaidObject&)>& operation,
                   DebugMask mask = MEBRA_DEBUG_TRACE);
    template <typename... Nodes, typename Operation>
    Ret forwardTo(const char* scope, const Addr& addr, Operation operation,
                  DebugMask mask = MEBRA_DEBUG_TRACE);
    template <typename... Nodes, typename Operation>
    Ret callAs(RaidObject& object, Operation operation);
    Ret wrongClass() const;
};
