package sim;

/** A simulated controller. Requests go by the names of sim::Op, such as "WriteMetadata". */
public final class Controller extends Handle {
    public static final int SCSI = 1, SAS = 5, SATA = 7, SATA_ON_SAS = 8;
    /** Levels, in the firmware's numbers rather than the library's. */
    public static final int RAID0 = 2, RAID1 = 3, RAID10 = 4;
    public static final int VERIFY = 1, REBUILD = 2, INITIALISE = 3;

    private Controller() {}

    // Describing the hardware

    /** On channel 0 with the lowest free IDs, each of 143,374,000 blocks. */
    public native Disk[] addDisks(int count);
    public native Disk addDisk(long blocks);
    public native Array addArray(int level, String name, Disk... members);
    /** Both answer the enclosure's device ID. A null slot is empty. */
    public native int addSafte(Disk... slots);
    public native int addSes(Disk... slots);
    public native void makeSingle(Disk disk);
    /** A null array makes it a global spare. */
    public native void makeSpare(Disk disk, Array array);
    public native void setAutoRebuild(boolean on);
    public native void setPciDevice(int id);

    // Things that happen

    public native void pull(Disk disk);
    public native void insert(Disk disk);
    public native void failDisk(Disk disk);
    public native void startTask(Array array, int kind, int member);

    // Faults

    /** Refuses the nth such request from now on, or with 0 every one. "Any" matches all. */
    public native void fail(String request, int nth);
    /** That byte keeps its value, although writes to it succeed. */
    public native void stickFlashByte(int offset);
    public native void clearFaults();

    // What it has been asked, as names with blanks between them, and what it holds

    public native String requests();
    /** The requests that change something. */
    public native String writes();
    public native void clearLog();
    public native Array[] arrays();
    public native byte[] flash();
}
