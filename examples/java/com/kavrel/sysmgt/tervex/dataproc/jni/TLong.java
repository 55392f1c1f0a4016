package com.kavrel.sysmgt.tervex.dataproc.jni;

/** Takes a number that the library hands out. */
public class TLong {
    public long value;
}
