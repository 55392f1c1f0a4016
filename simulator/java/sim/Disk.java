package sim;

/** A simulated hard drive. */
public final class Disk extends Handle {
    private Disk() {}

    public native int channel();
    public native int id();
    /** The reserved sector. */
    public native byte[] metadata();
    public native byte[] sector(long lba);

    /** Gives it a master boot record with one partition. */
    public native void partition();
    public native void setSerial(byte[] text);
}
