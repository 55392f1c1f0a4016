package sim;

/**
 * Steers the simulated machine from Java; the simulator's headers tell what each method does. Start
 * the VM with build/PRESET/java-on-simulator, which puts the simulator in front of the C library.
 */
public final class Simulator {
    static {
        if (!System.getenv().getOrDefault("LD_PRELOAD", "").contains("libVelkSim.so")) {
            throw new IllegalStateException("Not in the simulator: real controllers are in reach");
        }
        System.loadLibrary("VelkSimJava");
    }

    private Simulator() {}

    /** Controller.SAS or one of its kin. The adapter IDs are 0, 1, ... in the order added. */
    public static native Controller addController(int physicalInterface);

    /** From now on the library's clock moves only by advanceClock(), and by its skipped sleeps. */
    public static native void freezeClock();

    /** A task takes 100 seconds. */
    public static native void advanceClock(int seconds);

    /** Where a file such as "/var/log/krerror.txt" really is. */
    public static native String realPath(String name);

    /** 1 free, 0 held. */
    public static native int semaphoreValue();
}
