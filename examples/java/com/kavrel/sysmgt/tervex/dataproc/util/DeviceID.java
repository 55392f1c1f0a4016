package com.kavrel.sysmgt.tervex.dataproc.util;

/** Names the drive of a chunk. The library takes the controller from the call's address instead. */
public class DeviceID {
    public int adapterID;
    public int channelID;
    public int deviceID;

    public DeviceID(int adapterID, int channelID, int deviceID) {
        this.adapterID = adapterID;
        this.channelID = channelID;
        this.deviceID = deviceID;
    }
}
