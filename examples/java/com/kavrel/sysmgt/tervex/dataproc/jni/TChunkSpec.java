package com.kavrel.sysmgt.tervex.dataproc.jni;

import com.kavrel.sysmgt.tervex.dataproc.util.DeviceID;

/** The sectors that one drive gives to a new logical drive. */
public class TChunkSpec {
    public long startSector;
    public long numSector;
    public int type;
    public int group;

    private final DeviceID drive;

    public TChunkSpec(DeviceID drive, long startSector, long numSector) {
        this.drive = drive;
        this.startSector = startSector;
        this.numSector = numSector;
    }

    public DeviceID getDeviceID() {
        return drive;
    }
}
