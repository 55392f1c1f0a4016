package com.kavrel.sysmgt.tervex.dataproc.jni;

/** The general form of an answer. The bridge can make one, but no native method does. */
public class MebraRet extends TolvarRet {
    public int iIOCTLReturnCode, iRetryNumber, iunSignedReturnValue, iSignedReturnValue;
}
