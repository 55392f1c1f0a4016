#pragma once

#include <cstdint>
#include <string>
#include <vector>

class VelkAdapter;
class VelkBasicLogicalDrive;
class VelkSystem;

/// Where the requests for one controller go.
struct VELK_NODE {
    char driverName[24];
    char nodeName[32];  ///< The path of the device node.
    std::uint16_t majorNumber;
    std::uint16_t minorNumber;  ///< Counts the controllers of one driver from 0.
    std::uint16_t scsiNumber;   ///< The SCSI host number.
    std::uint16_t adapterID;    ///< Counts all controllers from 0.
};

static_assert(sizeof(VELK_NODE) == 64);

/// Finds the family's controllers through the files that their drivers publish under /proc/scsi,
/// and keeps the table by which every request finds its device node. The table has no lock of its
/// own: it is used inside the library's serialised operations.
class LinuxVelkConfigBuilder {
public:
    LinuxVelkConfigBuilder() = delete;

    /// The controllers as of the last findControllers(true), in the order of their adapter IDs.
    static std::vector<VELK_NODE> VelkNodes;

    /// Counts the controllers. With `build`, also replaces the table, which renumbers them.
    static int findControllers(bool build);

    /// Counts the controllers of one driver, in the order of its directory. With `build`, also
    /// appends them to the table, numbered from `firstAdapterID`.
    static int findControllersOfType(const char* driverName, bool build, int firstAdapterID);

    /// Scans afresh, and leaves the table alone.
    static int getControllerCount() { return findControllers(false); }

    /// Copies an adapter's record into `node`; for an unknown adapter, zeroes it and answers false.
    static bool getNodeForAdapterID(int adapterID, VELK_NODE* node);

    /// Rounds up to whole seconds.
    static void threadSleep(std::uint32_t milliseconds);

    // Defined in velk/, whose objects they work on.

    /// Rebuilds the table and adds to `system` every controller that can be built.
    static void buildSystem(VelkSystem* system);

    /// The operating system's device name of a logical drive, or an empty text.
    static std::string getLogicalDriveDescriptor(VelkAdapter* adapter,
                                                 VelkBasicLogicalDrive* drive);
};
