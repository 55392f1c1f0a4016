/*
 * Translates a numeric API error code into its English text. The texts sit in one constant table
 * ordered by code, which apiErrorText() searches by halving, so the order of the rows is part of
 * the algorithm and not just tidiness. Two compile-time checks guard the table: one for the order,
 * one for the length of each text against the limit set by Ret. A code without a row gives a null
 * pointer, which callers have to tell apart from the rows that carry a placeholder text. There is
 * no state to set up, and nothing is built or allocated at run time.
 */
#include "foundation/ApiErrorTexts.h"

#include <algorithm>
#include <string_view>

#include "foundation/Ret.h"

namespace {

// One code and its text. It stays a plain aggregate so that the table can be written as brace
// lists and read by the static_asserts during compilation.
struct Row {
    // The sort key. Both the order check and the lookup reach it through the projection
    // &Row::code, so the two cannot disagree about what the table is sorted by.
    std::uint32_t code;
    // Points to a string literal, which lives as long as the program. It must not be null: the
    // length check builds a string_view from it during compilation, and a null pointer there would
    // stop the build.
    const char* text;
};

// Shared by the rows whose code is listed but has no description of its own, such as 283, 297 and
// 304. Looking up one of these returns this text, while a code with no row at all, such as 700,
// returns null. Deleting such a row would therefore change what callers get for its code from a
// text to a null pointer.
constexpr const char* kUntranslated =
    "ERROR TEXT: Could not translate message to its text description.";

// Hosts show these texts and may match on them, so they stay as they are, blanks and all.
constexpr Row kRows[] = {
    {0, "No further details."},
    {1, "The operation was successful."},
    {2, "The remote computer could not be found."},
    {3, "The requested controller does not exist."},
    {4, "All controllers on the system have been iterated."},
    {5, "Buffer allocated to return data is too small."},
    {6, "General failure: The requested function failed."},
    {7, "One of the parameters specified is invalid."},
    {8, "The specified controller name is invalid."},
    {9, "The handle used in the call is not valid for this process."},
    {10, "There are no more devices in the search list."},
    {11, "The specified logical device was not found."},
    {12, "The specified device was not found."},
    {13, "There are no more partitions in the search list."},
    {14, "The specified partition was not found."},
    {15, "The user does not have sufficient privileges for the attempted operation."},
    {16, "The device or partition specified in two places do not match."},
    {17, "The maximum number of logical devices has been exceeded for this controller."},
    {18, "There was no file system found on the specified logical device."},
    {19, "Some or all of the space information provided was unusable or invalid."},
    {20,
     "The specified disk is already initialized for logical device usage, and no override "
     "was requested."},
    {21, "Creation of a mirror set is not supported by this function."},
    {22, "The specified logical device type is invalid for the attempted operation."},
    {23,
     "The logical device number specified as the destination in the move or rename "
     "operation is already in use."},
    {24, "Too many elements were specified to create a logical device."},
    {25, "The specified logical device sizes must be the same for stripe sets or RAID-5 sets."},
    {26, "The specified segment or stripe size is invalid."},
    {27, "Too many devices were specified for use in the requested operation."},
    {28, "One or more of the specified storage devices is either invalid or does not exist."},
    {29, "The specified option for the failover routine is invalid."},
    {30, "The function specified for the mirror routine is invalid."},
    {31, "The function specified is not supported for this controller."},
    {32, "The specified drive letter was not an alphabetic character."},
    {33, "The specified drive letter is already in use."},
    {34,
     "The specified drive letter is currently assigned to a disk drive that was not "
     "initialized for logical device operations on the controller."},
    {35, "The specified logical device has no drive letter assigned to it."},
    {36, "The specified channel was not found on the controller."},
    {37, "The logical device-specific packet that was sent to the controller has a bad status."},
    {38, "The logical device-specific packet had an invalid response from the controller."},
    {39, "The logical device command to get a partition table entry failed."},
    {40, "An attempt to read the master boot record on the drive failed."},
    {41, "A specified logical device component was not valid for the specified operation."},
    {42,
     "The operation could not be performed because the specified logical device is "
     "locked.  Firmware is performing an operation on the drive.  Please retry later."},
    {43, "The controller was not successful in renaming the logical device."},
    {44, "The controller was not successful in destroying the logical device."},
    {45,
     "The controller was not able to erase the file system from the specified logical "
     "device."},
    {46,
     "The controller was not able to add space to the specified volume set or to add a "
     "logical device to the specified multilevel volume set."},
    {47, "The controller was not able to mirror the specified logical device."},
    {48, "The controller was not able to get the status of the specified mirror set."},
    {49, "The controller was not able to assign the requested spare (failover space)."},
    {50, "The controller cannot get the assigned spare (failover) information."},
    {51, "The controller cannot unmirror the specified logical device."},
    {52, "Could not translate error message to its text description."},
    {53, "Could not translate error message to its text description."},
    {54, "The controller cannot split the specified logical device."},
    {55, "The controller cannot abort the mirror operation for the specified logical device."},
    {56, "The controller cannot lock the specified logical device."},
    {57, "The controller cannot unlock the specified logical device."},
    {58, "The driver cannot execute the requested IOCTL."},
    {59, "The internal structures have an invalid type of controller."},
    {60,
     "The internal structures have invalid communications structures, not network or "
     "local."},
    {61, "The internal logical device structures on the controller are invalid."},
    {62, "The controller cannot mount the file system on the specified logical device."},
    {63, "The file system could not be created because too many options were specified."},
    {64,
     "The controller cannot create or extend the file system.  The maximum number of file "
     "system tasks may have been exceeded or the logical device is too small to extend."},
    {65, "The driver cannot delete the disk device."},
    {66, "The routine called with the specified parameters is not implemented yet."},
    {67,
     "The operating system cannot release all links to this logical device.  Please close "
     "any programs that are using this logical device.  If programs are not using it, "
     "shutting down this system cleanly and rebooting will allow deletion."},
    {68, "The driver cannot add a disk device to the logical device."},
    {69, "The specified drive letter is not being used by any disk."},
    {70, "The operating system cannot return the disk device for the specified drive letter."},
    {71,
     "The SCSI packet was too large for the internal send routine to format for the "
     "controller."},
    {72, "The SCSI packet send routine detected a bad status from the controller."},
    {73, "The API could not create a handle to open the controller.  Internal failure."},
    {74,
     "The specified remote node is not the same as the previous, and the firstInList was "
     "FALSE."},
    {75,
     "The operation could not be completed because the mirror set is not in the broken "
     "state."},
    {76,
     "The disk that needed to be locked could not be opened.  You do not have sufficient "
     "privileges to perform the operation."},
    {77, "The disk is in use.  Close any applications that references the disk."},
    {78, "The disk could not be dismounted even though the lock was obtained."},
    {79, "The disk could not be unlocked, even though it was successfully dismounted."},
    {80, "The logical device must be locked for this operation to succeed."},
    {81, "The LEMVARAPI.DLL is too old to work with the currently running application."},
    {82, "The currently running application is too old to work with the current LEMVARAPI.DLL."},
    {83, "The file system driver is too old to work with the current LEMVARAPI.DLL."},
    {84, "The miniport device driver is too old to work with the current LEMVARAPI.DLL."},
    {85, "The controller software is too old to work with the current LEMVARAPI.DLL."},
    {86,
     "The current LEMVARAPI.DLL is too old to work with the current file system device "
     "driver."},
    {87, "The current LEMVARAPI.DLL is too old to work with the current miniport driver."},
    {88, "The current LEMVARAPI.DLL is too old to work with the current controller software."},
    {89,
     "The storage device initialization failed because too many partition entries were "
     "requested."},
    {90,
     "The storage device initialization failed because too few partition entries were "
     "requested."},
    {91,
     "An internal structure could not be allocated; there is probably not enough memory "
     "available."},
    {92, "The specified operation was not valid for this function."},
    {93,
     "The system could not complete the requested operation because the specified logical "
     "device has important data on it."},
    {94, "The operation requires that a file system exists, but none was found."},
    {95,
     "The unmirror operation could not be completed because the logical device of mirror "
     "sets is in the wrong state."},
    {96,
     "The redundant logical device's background consistency check operation could not be "
     "initiated because the controller ran out of memory."},
    {97,
     "The redundant logical device's background consistency check operation could not be "
     "performed because it was in the wrong state."},
    {98, "The redundant logical device's background consistency check could not be started."},
    {99,
     "This is the last time this callback will be called.  The pAppInfo pointer is no "
     "longer referenced."},
    {100,
     "Can not change the status of the task ID.  Most likely, the task that you are "
     "attempting to change has already completed or was aborted."},
    {101,
     "The sizes of the logical devices to be copied were not appropriate to allow a "
     "logical device copy."},
    {102, "The copy operation failed."},
    {103,
     "The operation requires a mirror set or a multilevel logical device made up entirely "
     "of mirror sets."},
    {104, "The operation to make the logical device read-only failed."},
    {105, "The operation to make the logical device read-write failed."},
    {106, "The operation to clear the logical device failed."},
    {107, "The requested operation requires a logical device which is not multilevel."},
    {108, "The promote operation on the logical device failed."},
    {109, "The volume could not be mounted in binary mode."},
    {110, "The multipacket logical device command came back with a length that was too big."},
    {111,
     "The task for the requested operation is already finished, however it may take some "
     "time for the interface to reflect these changes."},
    {112, "The task for the requested operation is already suspended."},
    {113, "The task for the requested operation is already running."},
    {114, "The logical device for which the drive letter is to be deleted has no disk device."},
    {115, "The call to pause the controller's I/O activity failed."},
    {116, "The call to release the controller I/O pause failed."},
    {117, "The call to get the logical device parameters on the controller failed."},
    {118, "The call to get miscellaneous logical device information on the controller failed."},
    {119, "The drive letter to be assigned is already in use by another device."},
    {120, "The temporary device definition for the dismount operation failed."},
    {121, "Deletion of the temporary device definition for the dismount operation failed."},
    {122,
     "This operation can only be performed if the controller was opened for read-write "
     "access."},
    {123,
     "This operation can only be performed if the controller was opened for read-only "
     "access."},
    {124,
     "This operation requires that the controller be opened with read-write or low-level "
     "read-only access."},
    {125,
     "The internal logical device read data routine could not read a block from the "
     "logical device."},
    {126, "The logical device label could not be changed."},
    {127, "The system could not add a level to a logical device."},
    {128,
     "Internal Error: The find partition from logical device routine could not find any "
     "partitions."},
    {129, "The controller is paused.  It must be resumed before the request can be executed."},
    {130,
     "For this file system routine to work, there must be a drive letter assigned to the "
     "logical device."},
    {131, "The NT routine GetVolumeInformation failed."},
    {132, "The NT routine GetDiskFreeSpace failed."},
    {133,
     "The volume information could not be read or written because of an I/O error to the "
     "logical device."},
    {134, "Another application has opened this controller for read-write access."},
    {135, "The internal device driver failed to close the controller for read-write access."},
    {136, "The internal device driver failed to break the mirror logical device."},
    {137,
     "The requested operation could not be done because there are active logical devices "
     "currently using that disk."},
    {138, "The memory buffer specified to receive the information is not accessible."},
    {139, "The pointer to the memory buffer points to a buffer which cannot be read."},
    {140, "The requested operation cannot be done to a mirror set that is broken or merging."},
    {141, "The requested operation can only be done on a multilevel logical device."},
    {142,
     "The requested operation cannot be done on a logical device that is used in a "
     "multilevel logical device."},
    {143, "The requested operation cannot be done on a read-only logical device."},
    {144, "The requested operation cannot be done on a read-write logical device."},
    {145,
     "The operation cannot be done while a task is running on the specified logical "
     "device or storage device."},
    {146, "The operation failed because the new logical device size is too small."},
    {147,
     "The specified free space must be aligned to 64 KB and have a size that is a "
     "multiple of 64 KB."},
    {148, "The specified free space is already in use by another logical device."},
    {149, "The specified free space does not exist."},
    {150, "The specified free space overlaps with itself."},
    {151, "The requested operation can only be done on a volume set."},
    {152,
     "The pause and rescan operations cannot be done while any tasks are running on the "
     "controller."},
    {153,
     "The requested operation cannot be done because the specified logical device is "
     "configured."},
    {154,
     "Not enough devices were specified in the create a multilevel logical device of "
     "mirror sets operation."},
    {155,
     "The task suspend and resume operations are not supported for SCSI tasks.  Use "
     "terminate and then restart."},
    {156, "No controller parameter support is available on the simulator."},
    {157, "No controller parameter support is available on this type of hardware."},
    {158, "The symbol file required for controller parameter support was not found."},
    {159, "The symbol file required for controller parameter support has an invalid format."},
    {160, "The specified controller parameter was not found."},
    {161, "The call to the controller to get the boot time parameter failed."},
    {162, "The file specified for the structure dump could not be opened."},
    {163, "The seek operation for the structure dump failed."},
    {164, "The write operation for the structure dump failed."},
    {165, "The attempt to read the data from the controller disk structures failed."},
    {166, "The call to the controller for NVRAM operations failed."},
    {167,
     "The controller cannot start a recondition operation right now; please try again "
     "later."},
    {168, "The NVRAM history log requested was not found."},
    {169, "The call to the controller to get the history log entry from the controller failed."},
    {170, "The call to the controller to get the disk signature failed."},
    {171, "Some of the requested dump data was not returned because is was not implemented."},
    {172, "The requested operation cannot be done to the slave half of a broken mirror set."},
    {173,
     "The operation failed because the logical device number is too high to be used for "
     "file system access."},
    {174,
     "The file system could not be created because the requested fragsize and/or "
     "blocksize are not supported."},
    {175, "The logical device cannot have any more partitions or logical devices added to it."},
    {176,
     "Container tasks that are being executed to rebuild redundant logical devices cannot "
     "be terminated."},
    {177,
     "The file system extend or create failed because only one logical device at a time "
     "can execute that task."},
    {178,
     "The file system extension failed because the amount of additional space requested "
     "was too large."},
    {179,
     "The volume set is already at its maximum size; the requested file system extension "
     "failed."},
    {180,
     "This operation can only be performed on a redundant logical device (that is, RAID-5 "
     "set or mirror set)."},
    {181, "The call to the controller to read the user flags failed."},
    {182, "The call to the controller to set the user flags failed."},
    {183,
     "The call to the controller to create the snapshot of the specified logical device "
     "failed."},
    {184,
     "The call to the controller to remove the snapshot of the specified logical device "
     "failed."},
    {185,
     "This operation cannot be performed because the logical device is not a snapshot "
     "logical device."},
    {186,
     "This operation cannot be performed because the logical device is not a snapshot "
     "logical device."},
    {187, "An attempt to open the system registry for access has failed."},
    {188, "An attempt to query the system has failed."},
    {189,
     "The logical device that was specified as the backing logical device is too small to "
     "create a snapshot."},
    {190,
     "The controller cannot create a snapshot logical device because there is not enough "
     "controller memory."},
    {191, "A network error has occurred."},
    {192, "There are no more hosts."},
    {193, "The specified host was not remote."},
    {194, "The client cancelled the operation."},
    {195, "Access is denied.  The user has no permission to access the specified device."},
    {196, "Client did not transmit authorization information."},
    {197, "The Norquil Remote Management Services Agent could not impersonate the client."},
    {198, "Could not set security information."},
    {199, "Remote operation attempted for local object."},
    {200, "An attempt was made to add a host name that already resides in the host table."},
    {201, "Network enumeration is already in progress."},
    {202, "The remote API is out of date."},
    {203, "The Norquil Remote Management Service Agent is out of date."},
    {204, "The client API is out of date."},
    {205,
     "The attempted operation cannot be done while a clear logical device task is running "
     "on the logical device."},
    {206, "The average file size (inode density) must be between 128 bytes and 10 MB."},
    {207, "An attempt to close the system registry for access has failed."},
    {208, "An attempt to save the system registry for access has failed."},
    {209, "The requested operation cannot be done while the controller is in maintenance mode."},
    {210,
     "There was an internal error creating the requested logical device.  The logical "
     "device was not created."},
    {211, "A RAID-5 set must have a minimum of 3 elements to be created."},
    {212,
     "The requested operation cannot be performed on a logical device that is in a "
     "snapshot."},
    {213,
     "The operating system cannot support the controller.  The operating system must be "
     "Windows NT Version 4.0 or greater."},
    {214, "The local operating system cannot support a controller."},
    {215, "Could not start event processing."},
    {216, "The specified extension was not active."},
    {217, "Configuration of the extension was not successful."},
    {218,
     "The snapshot logical device is dead, and the statistics for it are no longer "
     "available."},
    {219, "The call to the controller to get the snapshot statistics failed."},
    {220, "The verify file system request encountered an unrecoverable error during verify."},
    {221, "The operating system failed to create a mutex semaphore."},
    {222, "The operating system failed to create a thread."},
    {223, "The requested operation cannot be done using a RAID-5 set."},
    {224, "The specified user record was not found."},
    {225, "The time requested for the automatic resumption of I/O for a controller is too long."},
    {226, "The time requested for the I/O delay for a logical device is too long."},
    {227, "The specified computer name is invalid."},
    {228, "The remote computer is not configured to allow remote access."},
    {229, "The remote computer is not configured to allow remote read-write access."},
    {230, "The Norquil Remote Management Services Agent is not running."},
    {231, "Not able to wait for open object."},
    {232, "The open controller operation failed to complete before time-out."},
    {233, "The specified controller name is too long."},
    {234, "The domain name was specified twice."},
    {235, "Could not load the Windows 95-specific thunk file."},
    {236, "Could not load NETAPI32.dll."},
    {237, "Could not locate a function in NETAPI32.DLL."},
    {238, "The call to the driver to perform a DISK_LOCK operation failed."},
    {239, "The call to the driver to perform a DISK_MOUNT operation failed."},
    {240, "The call to the driver to perform a DISK_UNMOUNT operation failed."},
    {241, "The call to the driver to perform a DISK_UNLOCK operation failed."},
    {242,
     "The currently logged in user does not have sufficient rights to log into the "
     "selected remote computer.  This may be because of a domain trust relationship or "
     "the user not having an account on the remote machine."},
    {243,
     "The request for controller information timed out.  There is a possible network "
     "error."},
    {244, "The domain name specified was invalid."},
    {245,
     "The snapshot logical device could not be created because the specified segment or "
     "stripe size is invalid."},
    {246, "No connection was found because there is no connection table."},
    {247, "There are no known hosting computers for the specified domain."},
    {248, "Unable to read the connection table from the registry."},
    {249, "The format of the connection table for the given domain is not correct."},
    {250, "Unable to write the connection table to the registry."},
    {251, "The specified protocol is not supported for manual entry."},
    {252, "The specified network address was not valid."},
    {253, "The protocol string was invalid.  Try \"TCPIP\", \"SPX\", or \"NETBEUI\"."},
    {254, "An attempt was made to add a record for a computer that already exists."},
    {255, "The specified network address was for the local computer."},
    {256, "Could not locate the DMI Interface module."},
    {257, "The command or requested operation to the disk enclosure failed."},
    {258, "The call to the driver to obtain the drive geometry failed."},
    {259, "The driver call to set the partition layout failed."},
    {260,
     "An error occurred while attempting to read partition information on the logical "
     "device.  Please retry the operation.  If it should still fail, please restart the "
     "machine."},
    {261,
     "The attempt to create the default access control list (ACL) for the new file system "
     "failed."},
    {262, "The specified enclosure processor ID specifies a device that does not exist."},
    {263,
     "The enclosure operation failed.  Verify that the specified enclosure exists and is "
     "powered on and functioning properly.  It may be necessary to rescan the controller "
     "to allow the controller to make all enclosures and disks available."},
    {264, "The enclosure management command is invalid."},
    {265, "The enclosure management subcommand is invalid."},
    {266, "The specified enclosure management parameter is invalid."},
    {267, "Unable to open the registry."},
    {268, "A write to the registry has failed."},
    {269, "The specified extension does not exist or has not been installed."},
    {270,
     "The attempted operation failed because a task is already running on the specified "
     "SCSI device."},
    {271, "Winsock initialization failed."},
    {272, "The extension does not support the specified entry point."},
    {273, "The extension does not support the specified command."},
    {274, "The specified event is not recognized as a valid event."},
    {275, "The specified mail server is not present."},
    {276, "The specified e-mail address is too large."},
    {277, "The mail server did not respond with a READY message."},
    {278, "The mail server did not respond with an OK message."},
    {279, "A network send failed while sending e-mail."},
    {280, "The specified e-mail subject is too large."},
    {281, "The specified e-mail body is too large."},
    {282, "There is no configuration information for the specified event."},
    {283, kUntranslated},
    {284,
     "The dump logical device was not created because not enough space was found on the "
     "specified device."},
    {285,
     "The dead partition found on the device specified was not removed because it is "
     "locked."},
    {286,
     "There is no core dump information available from the controller.  A dump may not "
     "have occurred."},
    {287, "Attempt to stop a logical device trace failed."},
    {288, "The trace file was corrupt."},
    {289, "The specified SCSI device is not initialized for use with the controller."},
    {290, "There was no free space on the specified device."},
    {291, "The call to force a core dump failed."},
    {292, "The call to set the dump logical device failed."},
    {293,
     "The requested operation could not be performed.  There is no core dump logical "
     "device."},
    {294, "Core dump information is not available because there is no core dump logical device."},
    {295, "The call to stop core dumps on the controller failed."},
    {296, "A logical device that was used to extend a volume had a file system on it."},
    {297, kUntranslated},
    {298, "The specified SCSI device ID is already in use."},
    {299, "The controller was not in the pause I/O state.  Unable to set SCSI ID."},
    {300,
     "There are not enough free partition entries on the disk to complete the requested "
     "operation."},
    {301,
     "The controller cannot be opened because it is paused.  Please wait until the "
     "controller resumes operation."},
    {302,
     "The controller cannot update the partition table.  The limit of 30 partitions on a "
     "disk may have been exceeded."},
    {303, "A core-dump logical device already exists.  No new logical device was created."},
    {304, kUntranslated},
    {305, "Could not load delvomix.dll."},
    {306,
     "An available temporary link name could not be found.  The logical device will not "
     "be deleted."},
    {307, "Could not read the partition boot information."},
    {308, "Could not open the partition for reading."},
    {309, "Could not restore the drive letter on the logical device."},
    {310,
     "Could not extend the logical device.  The minimum logical device extension size is "
     "32 MB."},
    {311, kUntranslated},
    {312,
     "The specified boot parameter does not exist.  Please check the spelling of the boot "
     "parameter."},
    {313,
     "All NVRAM boot parameter slots have been used.  The maximum number has been "
     "exceeded."},
    {314,
     "The logical device could not be dismounted.  A file system filter is attached to "
     "this logical device."},
    {315, "The specified operation failed because the logical device belongs to FTdisk."},
    {316, "File system type is invalid."},
    {317, "No caching support on snapshot logical device."},
    {318, "No caching support on a logical device undergoing reconfiguration."},
    {319, "The cache block size is invalid."},
    {320, "The cache parameter is invalid."},
    {321, "The logical device set cache operation failed."},
    {322,
     "The logical device is locked.  Firmware is performing an operation on the drive "
     "that was not yet completed.  Please retry later."},
    {323, "The reconfigure operation failed."},
    {324, "The specified segment or stripe size is invalid."},
    {325, "The reconfigure operation failed because the new logical device size was too small."},
    {326,
     "The destination logical device type for the logical device reconfiguration "
     "operation is not supported."},
    {327, "The logical device reconfiguration operation failed due to a resource conflict."},
    {328, "The call to release the logical device's cache buffers failed."},
    {329, "The call to retrieve cache information from the controller failed."},
    {330, "The configuration on the controller changed during the call."},
    {331,
     "A logical device's cache may not be enabled unless cache buffers are allocated.  "
     "Allocate global cache buffers and try again."},
    {332,
     "The specified read cache size exceeded the number of read cache buffers on the "
     "controller."},
    {333,
     "The specified write cache size exceeded the number of write cache buffers on the "
     "controller."},
    {334, "A mirror set can only be created using two partitions or devices."},
    {335, "A RAID 0/1 set must be created from an even number of partitions or devices."},
    {336, "There are no pending events."},
    {337, "The specified Method of Reporting Informational Exceptions (MRIE) field is invalid."},
    {338, "Error count must be between 0 and 65536."},
    {339, "The call to write the cache sizes to the controller failed."},
    {340, "The specified read cache size is too small."},
    {341, "The specified write cache size is too small."},
    {342, "The function requested is not available on the Windows NT operating system."},
    {343, "The function requested is not available on the Novell NetWare operating system."},
    {344, "The requested function is not available on the SCO UNIX operating system."},
    {345, "The function requested is not available on the LINUX operating system."},
    {346, "The function requested is not available on the OS/2 operating system."},
    {347,
     "No functions are available in the portable API tester.  This API is meant to be "
     "used only for compilation and linking.  "},
    {348, "The call to set the logical device label on the controller failed."},
    {349, "The call to retrieve the logical device label from the controller failed."},
    {350, "The partition to be failed is locked."},
    {351,
     "The call to set the partition as a failed partition did not succeed on the "
     "controller."},
    {352, "The call to flush the logical device's cache failed on the controller."},
    {353,
     "This server did not enable e-mail notification.  Use the control panel to enable "
     "e-mail notification."},
    {354, "Could not write the partition boot information."},
    {355, "The call to set the cache mode on the controller failed."},
    {356, "The requested operation cannot be done using a PASSTHRU set."},
    {357, "The driver call to get the partition layout failed."},
    {358,
     "The disk signature could not be written either because the logical device was "
     "read-only or an error occurred."},
    {359, "The partition with the file system could not be extended."},
    {360,
     "The call to the driver to expose the extended physical space on the logical device "
     "failed."},
    {361,
     "A file system expansion of a native file system cannot be done unless there is a "
     "drive letter on that file system."},
    {362, "The file system expansion operation could not be done on the specified file system."},
    {363,
     "The file system expansion operation failed because the registry could not be "
     "updated."},
    {364, "The requested operation cannot be done because the controller ran out of memory."},
    {365, "The requested operation cannot be done because it was in the wrong state."},
    {366, "The redundant logical device check could not be started."},
    {367, "The task resume and task suspend operations cannot be performed on this task type."},
    {368, "The specified controller is not remote."},
    {369, "The command or requested operation to the disk enclosure is not supported."},
    {370,
     "The specified reconfigure operation cannot be done because it was in the wrong "
     "state."},
    {371, "The partition requested for format is not on a logical device."},
    {372,
     "The request for format could not be done because there was an existing file system "
     "on the partition."},
    {373, "The specified allocation size is not valid for the specified file system."},
    {374,
     "Compression is not allowed with either a FAT file system nor with an NTFS file "
     "system with an allocation size greater than 4096 bytes."},
    {375, "The specified file system is not valid for creation via format."},
    {376, "The specified label for formatting was too long."},
    {377,
     "The specified device does not support changing the SMART Method of Reporting "
     "Informational Exceptions (MRIE) mode."},
    {378,
     "The specified device does not support changing the SMART disable exception "
     "reporting flag."},
    {379, "The specified device does not support changing the SMART log error flag."},
    {380, "The specified device does not support changing the SMART performance flag."},
    {381, "The specified device does not support changing the SMART interval timer."},
    {382, "The specified device does not support setting the SMART error test flag."},
    {383, "The specified device does not support SMART error detection."},
    {384, "The specified device failed to set one or more SMART error detection values."},
    {385, "Container reconfiguration operations may not be terminated."},
    {386,
     "The specified operation cannot be performed on a logical device formatted with the "
     "NTFS file system."},
    {387, "The specified device does not support setting the SMART report count."},
    {388,
     "The specified operation cannot be completed because the are no more available "
     "non-accessible logical device slots."},
    {389,
     "The operation failed because an operating system link could not be assigned to the "
     "logical device."},
    {390,
     "The operation failed because an operating system link could not be removed from the "
     "logical device."},
    {391,
     "Internal Error!  Invalid connection handle.  Please close the application and try "
     "again."},
    {392,
     "The specified operation works only with an Lemvar file system.  The Lemvar file "
     "system is not supported on this controller."},
    {393,
     "The operation failed because the maximum size of a FAT file system (4 Gigabytes) "
     "was exceeded."},
    {394, "The specified operation failed because too many partition entries were found."},
    {395, "The specified drive number is invalid."},
    {396,
     "The operating system was not able to create a socket for this connection.  Please "
     "check your WinSock installation."},
    {397,
     "The Windows Socket Layer (Winsock32) could not be initialized.  Please check your "
     "installation of WinSock."},
    {398,
     "A network address could not be obtained for the specified computer.  Make sure that "
     "the computer name was spelled correctly and that the network is correctly "
     "configured."},
    {399,
     "The volume is in use by NetWare.  Remove any NetWare partitions and try the "
     "operation again."},
    {400,
     "The operation could not be performed because the device is open for exclusive use "
     "by another application.  This typically happens when an application opens the "
     "device for I/O at the physical device level instead of through the device's file "
     "system."},
    {401, "Cache operations for hidden logical devices are not allowed."},
    {402,
     "The operation could not be performed because the specified logical device is a "
     "hidden logical device associated with a logical device involved in a reconfigure "
     "operation."},
    {403,
     "This operation is only valid for a RAID-5 set.  You may have attempted to execute "
     "this operation in error.  If not, select the proper RAID-5 set and retry the "
     "operation."},
    {404,
     "The controller was unable to reenable the RAID-5 set.  The specified logical device "
     "is no longer in a safe state and should be deleted."},
    {405,
     "The operation could not be performed because the logical device specified did not "
     "have any dead partitions."},
    {406,
     "The operation could not be performed because the specified logical device is a "
     "hidden logical device associated with a logical device involved in a reconfigure "
     "operation and is missing one or more hidden logical devices."},
    {407,
     "The format operation failed to complete because the file wessdrin.exe could not be "
     "found in the installation directory."},
    {408, "The format operation could not be started for an unknown reason."},
    {409,
     "An attempt was made to open a controller hosted under NetWare.  The connection must "
     "first be authenticated.  Users must have supervisor rights on the specified server "
     "to open the controller."},
    {410,
     "An attempt was made to open a controller with an invalid access type.  This "
     "indicates a software problem."},
    {411,
     "The server that you tried to connect could not log you on with the username and "
     "password provided."},
    {412, "The server that you tried to connect to could not allocate a connection."},
    {413, "The network address specified was not correctly formatted."},
    {414, "The specified memory dump file already exists."},
    {415, "The specified memory dump file could not be created."},
    {416, "An error occured while writing to the memory dump file."},
    {417, "Cluster partner's adapter is already opened read-write."},
    {418, "The cluster partner adapter is not found."},
    {419,
     "Scanning of NetWare servers is not supported.  Press the Manage Remote Controllers "
     "button to register specific NetWare servers with Norquil."},
    {420,
     "One or more of the specified logical devices is in use by NetWare.  Please remove "
     "any NetWare volumes and partitions from the logical devices and try the operation "
     "again."},
    {421,
     "One or more of the specified logical devices does not exist or is not valid for the "
     "operation attempted."},
    {422,
     "You may specify only a Windows NT domain or a Netware domain.  Please try again "
     "with only the /domain switch or the /netware switch."},
    {423, "Communication to adapter failed."},
    {424, "Have no more disksets."},
    {425, "Have no disksets."},
    {426, "The node does not own the disk."},
    {427, "The diskset operation failed."},
    {428, "The disk is already in a diskset."},
    {429, "The disks are on shared channel and non-shared channel."},
    {430, "Creating a diskset failed."},
    {431, "Adding disks to a diskset failed."},
    {432, "Remove disks from a diskset failed."},
    {433, "The disk is not on the shared channel."},
    {434, "Not owner of the diskset."},
    {435, "The diskset is owned by someone."},
    {436, "The call could not be cancelled due to a software error."},
    {437, "The remote call has been cancelled."},
    {438,
     "The network timed out while performing the operation.  The connection to the remote "
     "host will be closed."},
    {439,
     "You cannot remove all of the disks from a diskset.  Deleting all disks causes the "
     "diskset to be deleted.  To delete all of the disks (or a single disk) from a "
     "diskset, use the appropriate command to delete the diskset."},
    {440,
     "Due to a software error, any network shares associated with the logical device may "
     "not have been deleted.  Please delete any network shares associated with this "
     "logical device manually."},
    {441,
     "The NTFS file system that resides on this logical device may be corrupt.  Please "
     "run the CHKDSK command on all partitions on the logical device."},
    {442,
     "The system was unable to complete the snapshot update operation because either the "
     "original logical device or the snapshot (backing) logical device does not have a "
     "drive letter."},
    {443, "The snapshot update operation failed to start for an unknown reason."},
    {444,
     "The snapshot update operation failed because the user does not have one of the "
     "following privileges: backup files and directories, restore files and directories, "
     "replace a process level token."},
    {445,
     "The update operation failed to complete because the file brevkon.exe could not be "
     "found in the installation directory."},
    {446, "The operating system was unable to lock the Windows NT partition for exclusive use."},
    {447, "The operating system was unable to unlock the Windows NT partition."},
    {448,
     "The operating system was unable to write data to the disk that resides on the host "
     "computer."},
    {449, "Diskset is managed by the host (wolfpack)."},
    {450, "Can't attach the diskset."},
    {451, "The diskset is still attached.  Try to detach it."},
    {452,
     "The controller was unable to delete the specified diskset.  Please reboot your "
     "system and try the delete diskset operation again."},
    {453,
     "Disk drive information is not stored correctly in the Windows NT Registry.  Please "
     "run Disk Administrator, exit, and try the operation again."},
    {454,
     "An attempt to create an event failed.  This may indicate that the system is running "
     "out of memory."},
    {455,
     "The application was unable to register an event with the operating system.  Please "
     "reboot the system and try the operation again."},
    {456,
     "The profile operation was not recognized.  This was probably due to a software "
     "error."},
    {457,
     "The Disk Monitoring software failed.  This failure could result in some logical "
     "devices losing drive letter assignments.  Please reboot the operating system to "
     "correct any lost drive letter assignments."},
    {458, "The operation failed because the peer partner owns the specified diskset."},
    {459,
     "The operation failed because the specified diskset is not attached.  Please attach "
     "the diskset and try the operation again."},
    {460, kUntranslated},
    {461,
     "The specified devices span either multiple disksets or a diskset and a private "
     "channel."},
    {462, "Network problems are preventing communication with the specified computer."},
    {463,
     "Both a Windows Domain name and the /netware switch were specified.  Please reenter "
     "the command with only the /netware switch or a Windows Domain name."},
    {464,
     "The operation cannot be completed because the file system to extend resides on the "
     "boot logical device."},
    {465,
     "The operation cannot be completed because the file system to extend resides on the "
     "system device."},
    {466, "The operation to update the error count of the specified S.M.A.R.T.  device failed."},
    {467, "The operation to clear the error count of the specified S.M.A.R.T.  device failed."},
    {468,
     "The specified operation cannot be accomplished because the S.M.A.R.T.  device is "
     "not set to an MRIE of 6."},
    {469,
     "The operation to turn on (enable) automatic rebuild (failover) for the specified "
     "controller failed."},
    {470,
     "The operation to display the automatic rebuild (failover) status for the specified "
     "controller failed."},
    {471, "Two sharing node of the diskset are out of synchronization."},
    {472,
     "The currently opened controller does not support the logical device create snapshot "
     "operation."},
    {473, "The requested controller is of the wrong type."},
    {474,
     "The multilevel logical device operation failed because no logical devices were "
     "specified."},
    {475, "Failed to open adapter lock file, nnn=ssssssssssssssssssssssssssssss."},
    {476, "Failed to close adapter lock file, nnn=ssssssssssssssssssssssssssssss."},
    {477, "Failed to create adapter lock file, nnn=ssssssssssssssssssssssssssssss."},
    {478, "Failed to lock/unlock adapter lock file, nnn=ssssssssssssssssssssssssssssss."},
    {479,
     "The driver could not execute the requested IOCTL sssssssssssssssssssssssss, "
     "nnn=ssssssssssssssssssssssssssssss."},
    {480,
     "The system could not complete the delete request because the specified logical "
     "device is either mounted or opened."},
    {481, "Failed to mark logical device for delete, nnn=ssssssssssssssssssssssssssssss."},
    {482, "Unknown delete temporary logical device prep type."},
    {483,
     "Cannot use temporary files for delete prep or delete restore, ssssssssss caused "
     "nnn=ssssssssssssssssssssssssssssss."},
    {484, "Users must have supervisor rights on the specified server to open the controller."},
    {485, "failed to create mutex."},
    {486, "failed to get/lock mutex."},
    {487, "failed to release mutex."},
    {488, "failed to destroy mutex."},
    {489, "failed to create sema."},
    {490, "failed to wait for sema."},
    {491, "failed to post sema."},
    {492, "failed to destroy sema."},
    {493, "failed to create thread."},
    {494, "failed to stat file."},
    {495,
     "The logical device operation failed because one or more of the specified logical "
     "devices is locked.  Firmware is performing an operation on a drive that has not yet "
     "completed.  Please retry later."},
    {496,
     "The specified operation failed because there was not enough space on the specified "
     "device."},
    {497, "The specified function failed because the specified configuration is invalid."},
    {498,
     "The operation to close the peer partner failed.  Please ensure that the Norquil "
     "Remote Management Services Agent (network services software) is running on the peer "
     "partner."},
    {499,
     "The requested function is not currently available on the Sun Microsystems operating "
     "system."},
    {500, kUntranslated},
    {501, kUntranslated},
    {502, "Failed to open debug file, nnn=ssssssssssssssssssssssssssssss."},
    {503,
     "The controller you tried to open is not compatible with this version of the "
     "application.  Please use the previous version of this application."},
    {504, "The logical device verify task failed to start."},
    {505, "The logical device verify task failed to start because it is already running."},
    {506, "The logical device verify task failed to stop because it was not running."},
    {507,
     "The operation failed because the API cannot determine its type.  Please check your "
     "installation."},
    {508,
     "The logical device-related operation could not be accomplished because the logical "
     "device is on a shared channel."},
    {509,
     "The snapshot create operation failed because both the original logical device and "
     "the snapshot logical device must reside in the same diskset."},
    {510,
     "The operation could not be accomplished because one or more of the specified disks "
     "is not connected to a shared channel (bus)."},
    {511,
     "A diskset with the specified label already exists.  Please try the operation again "
     "and this time use a unique label."},
    {512,
     "The peer partner came online after you opened the controlling partner.  Please "
     "close the controlling partner and re-open it."},
    {513, "The function requested is not available on the OpenServer operating system."},
    {514, "The requested function is not currently available on this operating system."},
    {515, "The operation failed because the specified enclosure is offline."},
    {516,
     "The operation failed because the maximum size of a FAT32 file system (32 Gigabytes) "
     "was exceeded."},
    {517,
     "The operation failed because logical device is smaller then the minimum size of a "
     "FAT32 file system (512 Megabytes)."},
    {518,
     "The verify operation could not be started.  Typically, this error message appears "
     "when there are too many tasks running on the controller.  Please try the verify "
     "operation again at a later time when there are less tasks running on the controller."},
    {519, "The creation of more than 32 disksets is not supported."},
    {520, "Failed to get information about the logical device verify task."},
    {521, kUntranslated},
    {522, "The controller was unable to create the requested logical device."},
    {523,
     "The Raid10 logical device create operation failed because of an odd number of disks "
     "was specified."},
    {524,
     "The volume of mirrors logical device create operation failed because of an odd "
     "number of disks was specified."},
    {525,
     "The controller was unable to create the snapshot logical device because the battery "
     "is either low or dead or Dravik is not ready."},
    {526,
     "The controller was unable to perform a scrub (consistency check) operation on the "
     "logical device because one or more of the logical device's partitions failed."},
    {527,
     "The controller was unable to clear the logical device because the logical device is "
     "in use and the /always flag was not specified."},
    {528,
     "The controller was unable complete the requested operation because the controllers "
     "maximum limit of 256 partitions would be exceeded."},
    {529,
     "The specified operation failed because the logical device is being used as a "
     "dynamic disk with one or more partitions.  Use the Computer Management tool to "
     "remove the filesystem(s) and revert the logical device to a basic disk."},
    {530,
     "The specified operation failed because the logical device is being used as a "
     "dynamic disk with more than one filesystem partition.  Use the Computer Management "
     "tool to remove the filesystems and revert the logical device to a basic disk."},
    {531,
     "The specified operation failed because the logical device is being used as a "
     "dynamic disk.  Use the Computer Management tool to remove the filesystem(s) and "
     "revert the logical device to a basic disk."},
    {532,
     "The specified operation failed because the logical device is being used as a "
     "dynamic disk with at least one volume having at least one partition on another "
     "dynamic disk.  Use the Computer Management tool to remove the filesystems and "
     "revert the logical device to a basic disk."},
    {533, "The function requested is not available on the Window 2000 operating system."},
    {534,
     "The requested operation failed because the specified diskset hosts one or more "
     "logical devices.  Please try the command again with the unconditional switch."},
    {535, "The operation to update the battery parameters failed."},
    {536, kUntranslated},
    {537, kUntranslated},
    {538, kUntranslated},
    {539, kUntranslated},
    {540,
     "The connection database does not support cluster IP addresses.  Please try using "
     "the node's IP address."},
    {541, kUntranslated},
    {542,
     "The requested operation failed because the specified drive is a legacy drive.  "
     "Please try the command again with the init switch."},
    {543, "An incorrect number of partitions was specified for creating a RAID50."},
    {544, kUntranslated},
    {545, "The diskset is found on more than one adapters."},
    {546, "Device you are trying to reach is not ready."},
    {547,
     "One or more of the specified logical devices is currently in use.  For instance, it "
     "may be either open or mounted."},
    {548, "Device you are trying to reach is locked by another process."},
    {549, "Unable to mmirror a logical device which has partitions that are unlabeled."},
    {550, kUntranslated},
    {551,
     "One or more characters specified for the file system label are invalid at "
     "filesystem format time.  These characters have been replaced by underscore "
     "characters, you can change the label after the format task has finished."},
    {552, "The software version is incompatible with the controller."},
    {553, "At least one of devices you specified is not a failover disk."},
    {554, "Uninitialized disks may not be forced into the destination logical device."},
    {555, "This operation requires that the source logical device's disks be specified."},
    {556, "Too many or inappropriate disks are forced into the logical device to be created."},
    {557, "Please select one or more disks."},
    {558,
     "The requested size is too small.  Please specify a size equal to or larger than the "
     "minimum allowed size (10 MB)."},
    {559,
     "Not enough disk space is selected to complete this operation.  Please select more "
     "disks or specify a smaller size."},
    {560,
     "The size specified for the logical device to be created is too small.  Please "
     "specify a larger size."},
    {561,
     "Unable to create the logical device configuration requested using Force Channel "
     "Optimization."},
    {562,
     "This reconfiguration operation requires that a minimum of 32 MB of additional space "
     "be specified.  Please specify a larger size."},
    {563,
     "The selected destination logical device type requires that a minimum of 1 "
     "initialized disk with sufficient free space be selected.  Please specify additional "
     "disks."},
    {564,
     "The selected destination logical device type requires that a minimum of 2 "
     "initialized disks with sufficient free space be selected.  Please specify "
     "additional disks."},
    {565,
     "The selected destination logical device type requires that a minimum of 3 "
     "initialized disks with sufficient free space be selected.  Please specify "
     "additional disks."},
    {566,
     "The selected destination logical device type requires that a minimum of 4 "
     "initialized disks with sufficient free space be selected.  Please specify "
     "additional disks."},
    {567,
     "The selected destination logical device type requires that a minimum of 6 "
     "initialized disks with sufficient free space be selected.  Please specify "
     "additional disks."},
    {568,
     "The selected destination logical device type requires that a minimum of 1 "
     "initialized disk with sufficient free space, in addition to the original source "
     "disk(s), be selected.  Please specify additional disks."},
    {569,
     "The selected destination logical device type requires that a minimum of 2 "
     "initialized disks with sufficient free space, in addition to the original source "
     "disk(s), be selected.  Please specify additional disks."},
    {570,
     "The selected destination logical device type requires that a minimum of 3 "
     "initialized disks with sufficient free space, in addition to the original source "
     "disk(s), be selected.  Please specify additional disks."},
    {571,
     "The selected destination logical device type requires that a minimum of 4 "
     "initialized disks with sufficient free space, in addition to the original source "
     "disk(s), be selected.  Please specify additional disks."},
    {572,
     "This operation would exceed the maximum number of partitions for this logical "
     "device type."},
    {573,
     "This operation would exceed the maximum number of partitions for this logical "
     "device type."},
    {574, "There is a minimum number of disks needed for this reconfiguration."},
    {575,
     "Clustering is not supported, please shutdown the system and disable clustering "
     "channels via BIOS."},
    {576, "The operation failed because the logical device specified is a phantom."},
    {577, "Segment size is an invalid parameter for logical device type specified."},
    {578, "Too few devices were specified for use in the requested operation."},
    {579, "This operation failed because the specified configuration is invalid."},
    {580, kUntranslated},
    {581,
     "The operation specified could not be done because it would result in a disk drive "
     "having more than the  maximum allowed ten logical device partitions."},
    {582, kUntranslated},
    {583,
     "Unable to create a mmirror from anything but a multilevel logical device of "
     "single-partition volume sets."},
    {584, "Vendor mismatch between controller and management software."},
    {585, "The controller's firmware could not be read."},
    {586, "The controller's firmware could not be written."},
    {587,
     "The controller's firmware does not match the firmware in the specified flash image "
     "file."},
    {588, "The controller's firmware was written but the verification process failed."},
    {589, "The operation failed because the controller's vendor ID and type could not be read."},
    {590, "The specified file does not contain firmware for this controller type."},
    {591, "The operation failed because the specified file does not exist or is incomplete."},
    {592, "The operation failed because the specified file could not be read."},
    {593, "The operation failed because the image files are not of the same version."},
    {594,
     "The operation failed because the second image file could not be found; please place "
     "both files in the same directory and retry the command."},
    {595, "The operation failed because one or more image files are either corrupt or invalid."},
    {596,
     "Unable to save the controller's flash image to the specified file because a file by "
     "that name already exists."},
    {597, "The operation failed because the /io_delay switch cannot be set to a negative value."},
    {598, "An already configured drive was found in the diskset."},
    {599, "The currently opened controller does not support soft error operations."},
    {600, "The benchmark filter driver operations are not supported in your environment."},
    {601, "The currently opened controller does not support battery replacement functions."},
    {602,
     "The currently opened controller does not support software initiated battery "
     "reconditioning operations."},
    {603, "The version of the firmware you are attempting to use is no longer supported."},
    {604, "The currently opened controller does not support adapter alarm functionality."},
    {605,
     "The currently opened controller ignored the alarm command due to the fact that the "
     "adapter alarm is disabled."},
    {606, "The function requested is not available on the FreeBSD operating system."},
    {607, "The hot spare drive does not have enough space to protect the logical device."},
    {608, "An incorrect number of partitions was specified for creating a RAID60."},
    {609,
     "The redundant logical device's clearing operation could not be initiated because "
     "the controller ran out of memory."},
    {610,
     "One or more physical drives use an obsolete metadata format.  You must move any "
     "data off of these drives and Initialize them before retrying the command."},
    {611,
     "The driver closed the event handle.  It will be reopened, but events may have been "
     "lost."},
    {612,
     "The force online operation failed because the controller could not determine which "
     "disk(s) failed first.  Please remove all disks that failed before the logical "
     "device went offline.  Then, try the command again."},
    {613,
     "The force online operation failed because of a configuration age mismatch.  Please "
     "refresh your view of the controller configuration.  Then, try the command again."},
    {614, "The controller could not find enough disks that were part of this logical device."},
    {615, "The controller could not find any disks that were part of this logical device."},
    {616, "The specified logical device is already online."},
    {617,
     "The controller found two independent halves of this logical device.  Please remove "
     "the disks that constitute one of these halves.  Then, perform a bus rescan on your "
     "controller and try this command again."},
    {618, "The logical device with the specified UID was not found."},
    {999, "Cannot delete a partitioned logical device."},
};

// The binary search in apiErrorText() gives right answers only on ascending codes, so a misplaced
// row stops the build instead of hiding entries at run time. A new row for 619, for example,
// belongs between 618 and 999; placed after 999 it fails here. The empty braces choose the default
// less-than comparison. Equal neighbours count as sorted, so a repeated code passes this check,
// and the lookup then finds the first of the two rows.
static_assert(std::ranges::is_sorted(kRows, {}, &Row::code));
// Checks every row during compilation, so a text that is too long is caught when it is added and
// not when its error first occurs. The check also ties the table to Ret: lowering kMaxErrorMessage
// below what the longest text needs breaks the build here.
static_assert(std::ranges::all_of(kRows, [](const Row& row) {
    // size() does not count the terminating null, so the strict comparison means that a text
    // together with its null takes at most kMaxErrorMessage characters. A text of exactly
    // kMaxErrorMessage characters fails. Literals split over several source lines are joined by
    // the compiler first, so the whole message is measured, with an escaped quote counting as one
    // character.
    return std::string_view(row.text).size() < Ret::kMaxErrorMessage;
}));

}  // namespace

// Returns the text for `code`, or null if the table has no row for it, so the result must be
// tested before it is printed or copied. The pointer refers to a string literal: it stays valid
// for the whole run and must not be freed. The parameter is unsigned, so a negative status
// converted on the way in becomes a very large number, lies past the last row and gives null. Code
// 0 is an ordinary row with its own text, not a sign of a failed lookup.
const char* apiErrorText(std::uint32_t code) {
    // Finds the first row whose code is not below the one sought, in about ten comparisons for the
    // 620 rows. The projection lets a bare number be compared with whole rows. Using the code as
    // an array index would not do: codes 0 to 618 do sit at their own index, but 999 follows
    // directly at index 619.
    const Row* const row = std::ranges::lower_bound(kRows, code, {}, &Row::code);
    // lower_bound only gives the place where the code would belong, so the match has to be
    // confirmed. Code 42 lands on its own row and returns its text; 700 lands on the row for 999,
    // the codes differ, and the result is null; 1000 lands on the end. The end test must come
    // first, because the second test reads the row and there is none to read at the end.
    return row != std::end(kRows) && row->code == code ? row->text : nullptr;
}
