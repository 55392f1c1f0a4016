package com.kavrel.sysmgt.tervex.dataproc;

import com.kavrel.sysmgt.tervex.dataproc.jni.TAddr;
import com.kavrel.sysmgt.tervex.dataproc.jni.TAddrCollection;
import com.kavrel.sysmgt.tervex.dataproc.jni.TChunkSpec;
import com.kavrel.sysmgt.tervex.dataproc.jni.TLong;
import com.kavrel.sysmgt.tervex.dataproc.jni.VelkRet;

/**
 * The peer of libMebraVelk.so. The library finds this class, its value classes and their members by
 * name, so keep the names and packages.
 *
 * <p>Call {@link #constructDLL} first; until then the other methods answer -2. They act on the
 * configuration last built, so call {@link #getSystemConfig} after every change. All peers of a
 * process share one library object. Give each thread its own peer, since the documents are left in
 * its fields. A VM that exits waits for the call in progress.
 *
 * <p>The numbers for levels, states and modes are those of foundation/Enums.h.
 */
public class VelkDataProc {
    static {
        System.loadLibrary("MebraVelk");
    }

    /** What getSystemConfig, getTasks and getEvents last gave; empty if they had no document. */
    public String xmlConfigBuffer = "", xmlTasksBuffer = "", eventsBuffer = "";

    // The library object and the configuration

    /** Makes the library object and builds the configuration. Finding no controller is success. */
    public native VelkRet constructDLL();

    /**
     * Ends the library object that all peers of the process share: until a constructDLL, the other
     * methods of every peer answer -2.
     */
    public native VelkRet destructDLL();

    /** Builds the configuration anew, and leaves its document in xmlConfigBuffer. */
    public native VelkRet getSystemConfig();

    public native VelkRet getControllerCount(TLong count);

    // Tasks and events

    /** Leaves a "ProgressCollection" document in xmlTasksBuffer. */
    public native VelkRet getTasks(TAddr logicalDrive);

    /** Leaves an "EventLog" document in eventsBuffer. Polling also drives spares and lights. */
    public native VelkRet getEvents(TAddr controller, int firstEventNumber);

    public native VelkRet abortTask(TAddr logicalDrive, int taskID);

    public native VelkRet setTaskPriority(TAddr logicalDrive, int taskID, int priority);

    // Logical drives

    /**
     * Destroys what the chunks' drives hold. A null name or chunk is refused (-2, API code 0), and
     * nothing is sent.
     *
     * @param cacheModes pair(read cache mode, write cache mode)
     * @param initialisation pair(method, priority)
     */
    public native VelkRet createLogicalDrive(TAddr controller, int raidLevel, int stripeSize,
            String name, TChunkSpec[] chunks, long cacheModes, long initialisation);

    /** Packs two settings for createLogicalDrive. */
    public static long pair(int first, int second) {
        return (long) second << 32 | Integer.toUnsignedLong(first);
    }

    /** A null name is refused (-2, API code 0). The record keeps 16 bytes of a name. */
    public native VelkRet changeLogicalDriveName(TAddr logicalDrive, String name);

    /** Destroys its data. */
    public native VelkRet deleteLogicalDrive(TAddr logicalDrive);

    /** Destroys its data. */
    public native VelkRet initializeLogicalDrive(TAddr logicalDrive, short method, short priority);

    /** Without repair it only verifies. */
    public native VelkRet synchronizeLogicalDrive(TAddr logicalDrive, boolean repair);

    /** Reactivates an offline array. */
    public native VelkRet setLogicalDriveState(TAddr logicalDrive, int state);

    public native VelkRet setLogicalDriveCache(TAddr logicalDrive, int readMode, int writeMode);

    // Devices

    public native VelkRet createDedicatedSpare(TAddr drive, TAddrCollection logicalDrives);

    /**
     * Makes a global spare (4), frees a spare (0), or rebuilds a member that is out of service (5).
     * A member cannot be failed: 2 answers -1. A drive that cannot take the state from the one that
     * the last build showed is refused (-2, API code 0), and so is 4 on a drive that is a spare
     * already; one that the controller holds otherwise since that build, with API code 6.
     */
    public native VelkRet setDeviceState(TAddr drive, int state);

    public native VelkRet setPhysicalDriveCache(TAddr drive, int mode);

    /** The time is taken as unsigned. A controller stands for all its SAS drives. */
    public native VelkRet setITNexusLossTime(TAddr driveOrController, short time);

    /**
     * Switches the lights of a device, logical drive or controller on (0) or off (1). Any other
     * option is refused (-2, API code 0), and nothing is sent.
     */
    public native VelkRet identifyDevice(TAddr target, short option);

    // Controllers and enclosures

    public native VelkRet scanForDrives(TAddr controller, boolean inBackground);

    public native VelkRet testAllSpares(TAddr controller);

    public native VelkRet setAlarmState(TAddr enclosure, int state);

    /** Flashes the firmware image in that file. The path may have 1024 bytes. */
    public native VelkRet flashImage(TAddr controllerOrEnclosure, String path);
}
