package com.kavrel.sysmgt.tervex.dataproc.jni;

import java.util.ArrayList;
import java.util.List;

/** Classes of the management application that the bridge can fill but no native method uses. */
public final class OtherPeers {
    public static class Buffer {
        public int ulbufSize;
        public final List<String> bytes = new ArrayList<>();

        void setByte(long index, byte value) {
            bytes.add(index + ":" + value);
        }
    }

    public static class Number { public int value; }

    public static class Page {
        public byte bDeviceType, bDeviceTypeQual, bPageCode, bReserved1, bPageLength, bAsciiLength;
        public char[] caVendorSpecific;
    }

    public static class Ranges {
        public final List<Object> ranges = new ArrayList<>();

        void addSectorRange(TSectorRange range) {
            ranges.add(range);
        }
    }

    public static class Task {
        public int type, status, adapter, logicalDrive, channel, device, percent, taskID,
                taskPriority;
    }
}
