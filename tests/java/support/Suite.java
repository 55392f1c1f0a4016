package support;

import com.kavrel.sysmgt.tervex.dataproc.VelkDataProc;
import com.kavrel.sysmgt.tervex.dataproc.jni.TAddr;
import com.kavrel.sysmgt.tervex.dataproc.jni.VelkRet;
import host.Node;
import java.lang.reflect.InvocationTargetException;
import java.util.Objects;
import java.util.stream.Collectors;
import java.util.stream.Stream;
import sim.Disk;
import sim.Simulator;

/**
 * The base of a class of tests, and what runs one: `java-on-simulator support.Suite CLASS METHOD`.
 */
public abstract class Suite {
    /** Makes a public method without parameters a test. */
    protected @interface Test {}

    protected static final TAddr CONTROLLER = new TAddr(0);

    protected final VelkDataProc velk = new VelkDataProc();

    public static void main(String[] arguments) throws Throwable {
        Simulator.freezeClock();
        Class<?> suite = Class.forName(arguments[0]);
        try {
            suite.getMethod(arguments[1]).invoke(suite.getConstructor().newInstance());
        } catch (InvocationTargetException failure) {
            throw failure.getCause();
        }
        expect(1, Simulator.semaphoreValue());
    }

    /** Builds the configuration anew. Call constructDLL() first. */
    protected Node configuration() {
        velk.getSystemConfig().check();
        return Node.parse(velk.xmlConfigBuffer);
    }

    /** A disk of the first controller. */
    protected static TAddr addrOf(Disk disk) {
        return TAddr.ofDevice(0, disk.channel(), disk.id());
    }

    /** Those attributes of each such element, as in "0 Data, 1 Logs". */
    protected static String list(Node root, String element, String... attributes) {
        return root.all(element)
                .stream()
                .map(node -> Stream.of(attributes).map(node::text).collect(Collectors.joining(" ")))
                .collect(Collectors.joining(", "));
    }

    protected static void expect(Object expected, Object actual) {
        if (!Objects.deepEquals(expected, actual)) {
            throw new AssertionError("\nexpected: " + expected + "\n  actual: " + actual);
        }
    }

    protected static void expectCode(int returnCode, VelkRet ret) {
        if (ret.iReturnCode != returnCode) {
            expect(returnCode, ret);
        }
    }

    protected static void expectRefusal(int apiCode, VelkRet ret) {
        expectCode(-2, ret);
        expect(apiCode, ret.iAPIReturnCode);
    }

    protected static void expectThrown(Class<? extends Throwable> type, Runnable call) {
        Class<?> thrown = null;
        try {
            call.run();
        } catch (RuntimeException | LinkageError error) {
            thrown = error.getClass();
        }
        expect(type, thrown);
    }
}
