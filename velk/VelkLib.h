#pragma once

#include "RaidLib/MebraLibPlugin.h"
#include "foundation/LDTree.h"

/// The library object of the Velk family, which GetMebraVelk() hands out as a MebraLib.
///
/// Each comment begins with what `addrIN` must name. The operations declared here answer -2 before
/// the first build, for an address that names nothing or an object of another class, and for a null
/// pointer; then nothing is sent or logged, and out-parameters stay as they were. Like those that
/// it inherits, they let no exception out: memory running out answers -3 with a "Resource Error"
/// entry, anything else -13 with "Exception Caught".
///
/// They act on the tree last built and do not change it, so build again after every change. Before
/// its first write, a change has the controller confirm that the drives, spares and logical drives
/// that it is about to write are still what that tree says: free drives free and unchanged, spares
/// standing by for the same array, members still naming their array, logical drives at the same
/// path with the same unique ID. Where another host or the firmware has changed them since, it
/// answers -2 with API code 6 (Refusal::DriveInUse) and writes nothing: build again and decide
/// anew. A read that this check cannot make answers as that request failed, and nothing is written
/// either.
class VelkLib : public MebraLibPlugin {
public:
    VelkLib();
    ~VelkLib() override;

    System* newSystem() override;

    // Controllers

    /// Only the adapter ID counts, as for the next two. RAID 10 with an odd number of members is
    /// refused with -2 and API code 3, an extent that reaches into the sectors reserved at either
    /// end of its drive (reservedSectorsAtStart and reservedSectorsAtEnd in the document) with -2
    /// and API code 7.
    Ret createLogicalDrive(const Addr& addrIN, const LogicalDriveSpec& specIN) override;
    /// Fails with the answer of the first record that cannot be read, and leaves `imageOUT` alone.
    /// A buffer too short for the image is left alone too: the answer is -3, with the size that the
    /// image needs, in bytes, as its unsigned return value. Offer that much and ask again.
    Ret getControllerConfiguration(const Addr& addrIN, Buffer& imageOUT) override;
    /// The source must be Snapshot. A restore onto free drives makes its arrays anew: it brings
    /// back no data.
    Ret setControllerConfiguration(const Addr& addrIN, EnumConfigurationSource sourceIN,
                                   const Buffer& imageIN) override;

    /// Controller or SES-2 enclosure.
    Ret upgradeControllerFirmware(const Addr& addrIN, const char* pathIN, bool forceIN) override;

    /// Controller, as for the next two.
    Ret syncRescan(const Addr& addrIN) override;
    Ret asyncRescan(const Addr& addrIN) override;
    Ret testAllSpares(const Addr& addrIN) override;

    // Events. Poll regularly: the firmware's requests are answered, the status lights refreshed and
    // spares put to work only then. A poll takes in up to 16 events, and the newest 99 are kept.

    using MebraLibPlugin::getEvents;
    /// Controller. The events from that number on; "<EventLog/>" when its request fails.
    Ret getEvents(const Addr& addrIN, unsigned long startEventNumberIN, char** xmlINOUT) override;
    /// Controller. Appends the events that this process has not yet had from this form, also when
    /// the request fails. velk/events/EventTypes.h says what they hold.
    Ret getEvents(const Addr& addrIN, MebraEventCollection& eventsINOUT) override;

    // Logical drives

    /// Logical drive, as for all of this group.
    Ret setLogicalDriveName(const Addr& addrIN, const char* nameIN) override;
    /// Every write mode but On switches the write cache off. The read mode is ignored.
    Ret setLogicalDriveCache(const Addr& addrIN, EnumLogicalDriveCacheMode readModeIN,
                             EnumLogicalDriveCacheMode writeModeIN) override;
    /// The host's I/O to it stays blocked until getEvents() sees the initialisation complete.
    Ret initializeLogicalDrive(const Addr& addrIN, EnumInitMethod methodIN,
                               EnumPriorityLevel priorityIN) override;
    Ret synchronizeLogicalDrive(const Addr& addrIN, bool repairIN) override;
    /// Wipes the members before it deletes: after a failure, they may be wiped all the same.
    Ret deleteLogicalDrive(const Addr& addrIN) override;
    /// Marks it as the boot drive, and takes the mark from any other. False answers -1: the mark
    /// can be moved, but not removed.
    Ret setLogicalDriveBootable(const Addr& addrIN, bool bootableIN) override;

    using MebraLibPlugin::setLogicalDriveState;
    /// Reactivates an offline array. The inherited form answers -1.
    virtual Ret setLogicalDriveState(const Addr& addrIN, EnumLogicalDeviceState stateIN);

    /// Both give one task, of type None if nothing runs, and also when the request fails.
    Ret getTasks(const Addr& addrIN, char** xmlINOUT) override;
    Ret getTasks(const Addr& addrIN, ProgressCollection& tasksINOUT) override;
    /// A logical drive runs one task at most, and these two act on it whatever the task ID: the
    /// document's taskID (2147483647, unset) serves as well as any.
    Ret setTaskPriority(const Addr& addrIN, unsigned long taskIDIN,
                        EnumPriorityLevel priorityIN) override;
    /// Waits up to 30 seconds for the task to end.
    Ret abortTask(const Addr& addrIN, unsigned long taskIDIN) override;

    // Devices

    /// Hard drive, as for the next five; to setDeviceState() and its shorthands, any other physical
    /// device answers -1.
    Ret setPhysicalDriveCache(const Addr& addrIN, EnumHardDriveCacheMode modeIN) override;
    /// HotSpare makes a global spare of a free drive, Ready gives a spare up, and Rebuilding
    /// rebuilds a member that is out of service (state Failed) onto itself. Failed answers -1: no
    /// controller of the family lets a drive be failed. A state that the drive cannot take from
    /// the one that the tree shows is refused with -2 and API code 0, any other state answers -1.
    Ret setDeviceState(const Addr& addrIN, EnumPhysicalDeviceState stateIN) override;
    /// Sets the state Failed, or Online: both answer -1.
    Ret downHardDrive(const Addr& addrIN, bool downIN) override;
    /// Sets the state HotSpare. A drive that the tree shows as not free (a member, a spare of
    /// either kind, partitioned) is refused with -2 and API code 0; one that is free in the tree
    /// but no longer on the controller, with API code 6. To move a spare, delete it first.
    virtual Ret createGlobalSpare(const Addr& addrIN);
    /// Sets the state Ready. A drive that the tree shows as no spare is refused with -2 and API
    /// code 0; a spare that the controller no longer holds as the tree says, with API code 6.
    virtual Ret deleteSpare(const Addr& addrIN);
    /// Dedicates the drive to the one logical drive named. More than one is refused with -2 and API
    /// code 5, since a spare's record names one array; none with -2; a drive that is a spare
    /// already with -2 and API code 6.
    virtual Ret createDedicatedSpare(const Addr& addrIN, const AddrCollection& logicalDrivesIN);

    /// Physical device, logical drive or controller. A logical drive or a controller switches the
    /// lights of all its drives, and succeeds if at least one of them took the request; else the
    /// answer is the last drive's failure. A light in an SES-2 enclosure, and an SES-2 enclosure's
    /// own, stays on until it is turned off; in SAF-TE and SES enclosures the first event poll
    /// after 15 minutes turns it off. An option other than On and Off answers -2 (API code 0) and
    /// sends nothing.
    Ret identifyDevice(const Addr& addrIN, EnumIdentifyOption optionIN) override;

    /// A physical device, or a controller for all its SAS devices that let the time be changed:
    /// then each is tried, and the answer is the last failure.
    Ret setITNexusLossTime(const Addr& addrIN, unsigned short timeIN) override;

    /// Hard drive, CD-ROM, tape or enclosure.
    Ret scsiPassThruCommand(const Addr& addrIN, SCSICommand& commandINOUT) override;

    /// SES-2 enclosure.
    Ret setAlarmState(const Addr& addrIN, EnumAlarmState stateIN) override;

    // The firmware's name for a controller, a logical drive, or a hard drive as a unit

    Ret getPath(const Addr& addrIN, _LDTree& pathOUT);
    Ret getPath(RaidObject* objIN, _LDTree& pathOUT);

private:
    /// Null if there is no tree or no such object. Call it inside a traced scope.
    RaidObject* find(const Addr& addr) const;

    /// An ordinary operation: scope, lookup, class test, call and exception handler.
    template <typename... Nodes, typename Operation>
    Ret serve(const char* scope, const Addr& addr, Operation operation);
};
