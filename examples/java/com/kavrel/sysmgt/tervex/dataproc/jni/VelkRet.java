package com.kavrel.sysmgt.tervex.dataproc.jni;

/** The answer of every native method. foundation/Ret.h lists the return codes; 0 is success. */
public class VelkRet {
    public int iReturnCode;
    /** Which check refused (-2), or the firmware's status (-5). */
    public int iAPIReturnCode;
    /** The errno of a failed ioctl (-4). */
    public int iIOCTLReturnCode;
    public int iRetryNumber;
    public int iunSignedReturnValue;
    public int iSignedReturnValue;
    public int iSenseDataErrorCode;
    public int iSenseKey;
    public int iSenseCode;
    public int iSenseCodeQualifier;

    /** Throws unless the call succeeded. */
    public void check() {
        if (iReturnCode != 0) {
            throw new IllegalStateException("libMebraVelk answered " + this);
        }
    }

    @Override
    public String toString() {
        return String.format("%d (API code %d, errno %d, sense %X/%02X/%02X)", iReturnCode,
                iAPIReturnCode, iIOCTLReturnCode, iSenseKey, iSenseCode, iSenseCodeQualifier);
    }
}
