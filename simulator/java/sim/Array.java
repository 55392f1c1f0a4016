package sim;

/** An array as the simulated firmware knows it. */
public final class Array extends Handle {
    private Array() {}

    public native String name();
    public native boolean isBlocked();
}
