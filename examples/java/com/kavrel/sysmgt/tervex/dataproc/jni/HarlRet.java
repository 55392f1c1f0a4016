package com.kavrel.sysmgt.tervex.dataproc.jni;

/** Another controller family's answer. The bridge can make one, but no native method does. */
public class HarlRet extends MebraRet {
    public int iIOCStatus;
    public long lIOCLogInfo;
    public int iSCSIState, iSCSIStatus, iSenseDataErrorCode, iSenseKey, iSenseCode;
}
