package com.kavrel.sysmgt.tervex.dataproc.jni;

/** Sectors of a logical drive. The bridge can fill one, but no native method does. */
public class TSectorRange {
    public int ulLogicalDrive;
    public long ulStartLow, ulStartHigh, ulCount;
}
