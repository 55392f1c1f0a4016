package sim;

/** Stands for an object of the simulator. Only the native methods make one. */
abstract class Handle {
    private long address;
}
