package support;

/** Looks at the bridge from the library's side; see Probe.cpp. */
public final class Probe {
    static {
        System.loadLibrary("VelkProbe");
    }

    private Probe() {}

    /** Puts in a library object that records its calls. The words of its answers are 1 to 14. */
    public static native void record();

    /** The calls since the last time. */
    public static native String calls();

    /** Makes every recorded operation throw. */
    public static native void throwFromNowOn();

    /** Makes every recorded operation take a second. Deleting the object meanwhile aborts. */
    public static native void lingerFromNowOn();

    public static native boolean isInCall();

    /** What the recorded operations hand out as their document. */
    public static native void setDocument(byte[] text);

    /** Runs the conversion of that name on a sample, and answers `target` or the new object. */
    public static native Object convert(String conversion, Object target);
}
