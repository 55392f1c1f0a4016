package com.kavrel.sysmgt.tervex.dataproc.jni;

/** The address of one object of the configuration. Which IDs are set tells what it names. */
public class TAddr {
    public static final int UNSET = 0x7FFFFFFF;

    public int adapter;
    public int array = UNSET;
    public int logicalDrive = UNSET;
    public int channel = UNSET;
    public int device = UNSET;

    /** A controller. */
    public TAddr(int adapter) {
        this.adapter = adapter;
    }

    public static TAddr ofLogicalDrive(int adapter, int logicalDrive) {
        TAddr addr = new TAddr(adapter);
        addr.logicalDrive = logicalDrive;
        return addr;
    }

    public static TAddr ofDevice(int adapter, int channel, int device) {
        TAddr addr = new TAddr(adapter);
        addr.channel = channel;
        addr.device = device;
        return addr;
    }
}
