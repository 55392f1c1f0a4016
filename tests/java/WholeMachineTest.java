import static com.kavrel.sysmgt.tervex.dataproc.VelkDataProc.pair;

import com.kavrel.sysmgt.tervex.dataproc.VelkDataProc;
import com.kavrel.sysmgt.tervex.dataproc.jni.TAddr;
import com.kavrel.sysmgt.tervex.dataproc.jni.TAddrCollection;
import com.kavrel.sysmgt.tervex.dataproc.jni.TChunkSpec;
import com.kavrel.sysmgt.tervex.dataproc.jni.TLong;
import com.kavrel.sysmgt.tervex.dataproc.jni.VelkRet;
import com.kavrel.sysmgt.tervex.dataproc.util.DeviceID;
import host.Node;
import java.io.IOException;
import java.lang.reflect.Method;
import java.lang.reflect.Modifier;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.Set;
import java.util.TreeSet;
import java.util.stream.Stream;
import sim.Array;
import sim.Controller;
import sim.Disk;
import sim.Simulator;
import support.Suite;

/**
 * Every native method, down to a machine with something of everything. Its answers, requests and
 * documents go into whole-machine.txt, which scripts/test compares between the word sizes.
 */
public class WholeMachineTest extends Suite {
    /** Sizes in blocks that do not fit a signed, and an unsigned, 32-bit number. */
    private static final long OVER_1_TIB = 0xE8E0_88B0L, OVER_2_TIB = 0x9_1800_0000L;
    private static final TAddr STRIPE = TAddr.ofLogicalDrive(0, 0),
                               MIRROR = TAddr.ofLogicalDrive(0, 1);

    private final Controller controller = Simulator.addController(Controller.SAS);
    private final Disk[] big =
            Stream.generate(() -> controller.addDisk(OVER_1_TIB)).limit(8).toArray(Disk[] ::new);
    private final Disk huge = controller.addDisk(OVER_2_TIB);
    private final TAddr shelf = TAddr.ofDevice(0, 0, controller.addSes(big[1], null, big[0], huge));

    private final StringBuilder transcript = new StringBuilder();
    private final Set<String> uncalled = new TreeSet<>();

    public WholeMachineTest() {
        controller.addArray(Controller.RAID0, "Stripe", big[0], big[1]);
        controller.addArray(Controller.RAID1, "Mirror", big[2], big[3]);
        for (int kind : new int[] {Controller.SCSI, Controller.SATA, Controller.SATA_ON_SAS}) {
            populate(Simulator.addController(kind));
        }
        Simulator.addController(Controller.SAS).fail("Any", 0);

        for (Method method : VelkDataProc.class.getDeclaredMethods()) {
            if (Modifier.isNative(method.getModifiers())) {
                uncalled.add(method.getName());
            }
        }
        expect(24, uncalled.size());
    }

    private static void populate(Controller other) {
        Disk[] d = other.addDisks(9);
        Array rebuilding = other.addArray(Controller.RAID10, "R&D", d[0], d[1], d[2], d[3]);
        other.startTask(rebuilding, Controller.REBUILD, 1);
        other.makeSpare(d[4], rebuilding);
        other.addArray(Controller.RAID1, "Degraded", d[5], d[6]);
        other.pull(d[6]);
        other.failDisk(d[7]);
        d[8].partition();
        other.makeSingle(other.addDisk(OVER_2_TIB));
        other.addSafte(d[2], null, d[0]);
    }

    @Test
    public void everyMethodReachesTheHardware() throws IOException {
        call("constructDLL", 0, "");
        Simulator.advanceClock(37);
        lookAround();
        changeDevices();
        changeLogicalDrives();
        poll();
        document();
        createAndDelete();
        call("destructDLL", 0, "");

        expect(Set.of(), uncalled);
        Files.writeString(Path.of("whole-machine.txt"), transcript);
    }

    private void lookAround() {
        TLong count = new TLong();
        call("getControllerCount", 0, "", count);
        expect(5L, count.value);

        Node first = document().all("Controller").get(0);
        expect("3907029168, ".repeat(8) + "39057358848", list(first, "HardDrive", "size"));
        expect("Stripe 3815458, Mirror 1907729", list(first, "LogicalDrive", "name", "dataSpace"));
    }

    private void changeDevices() {
        call("setPhysicalDriveCache", 0, "SetCache", addrOf(huge), 0);
        call("setITNexusLossTime", 0, "ModeSelect", addrOf(huge), (short) 0x8001);
        call("identifyDevice", 0, "SendDiagnostic", addrOf(huge), (short) 0);
        call("setAlarmState", 0, "SendDiagnostic", shelf, 3);
        call("setDeviceState", 0, "Block WriteMetadata CreateSpare", addrOf(big[4]), 4);
        call("createDedicatedSpare", 0,
                "Block WriteMetadata WriteMetadata WriteMetadata CreateSpare", addrOf(big[5]),
                new TAddrCollection(MIRROR));
        document();
        call("testAllSpares", 0, "", CONTROLLER);
        call("scanForDrives", 0, "Rescan", CONTROLLER, false);
        call("flashImage", -2, "", CONTROLLER, "/no/such/file.ufi");
    }

    private void changeLogicalDrives() {
        call("changeLogicalDriveName", 0, "Block WriteMetadata WriteMetadata Unblock", STRIPE,
                "Gr\u00F6\u00DFe");
        call("setLogicalDriveCache", 0, "SetCache", STRIPE, 2, 2);
        call("setLogicalDriveState", -2, "", STRIPE, 2);
        call("initializeLogicalDrive", 0, "Block Initialise SetPriority", STRIPE, (short) 1,
                (short) 2);
        call("synchronizeLogicalDrive", 0, "Verify", MIRROR, true);
        call("setTaskPriority", 0, "SetPriority", MIRROR, 0, 0);

        Simulator.advanceClock(73);
        call("getTasks", 0, "", STRIPE);
        expect("1 73", list(note(velk.xmlTasksBuffer), "Progress", "type", "percent"));
        call("abortTask", 0, "AbortTask", MIRROR, 0);
    }

    private void poll() {
        for (int adapter = 0; adapter < 4; ++adapter) {
            call("getEvents", 0, "", new TAddr(adapter), 0);
            expect(false, note(velk.eventsBuffer).all("Event").isEmpty());
        }
    }

    /** A new array's ID is random, so no document with it goes into the transcript. */
    private void createAndDelete() {
        TChunkSpec[] chunks = {chunkOn(big[6]), chunkOn(big[7])};
        call("createLogicalDrive", 0,
                "Block Block WriteMetadata WriteMetadata DefineLogicalDevice DefineArray SetCache",
                CONTROLLER, 1, 1, "New", chunks, pair(2, 2), pair(0, 1));
        expect("3815458, 1907729, 1835008",
                list(configuration().all("Controller").get(0), "LogicalDrive", "dataSpace"));
        call("deleteLogicalDrive", 0,
                "Block SetCache WriteMetadata Write WriteMetadata Write DeleteArray",
                TAddr.ofLogicalDrive(0, 2));
    }

    private static TChunkSpec chunkOn(Disk disk) {
        return new TChunkSpec(new DeviceID(0, disk.channel(), disk.id()), 0, 0xE000_0000L);
    }

    private Node document() {
        call("getSystemConfig", 0, "");
        return note(velk.xmlConfigBuffer);
    }

    private Node note(String document) {
        transcript.append(document).append('\n');
        return Node.parse(document);
    }

    /** Calls a method, which must give that code and those writes to the first controller. */
    private void call(String name, int code, String writes, Object... arguments) {
        controller.clearLog();
        VelkRet ret = invoke(name, arguments);
        expect(name + " " + code + " " + writes,
                name + " " + ret.iReturnCode + " " + controller.writes());
        transcript.append(name + " " + ret + " " + controller.requests() + "\n");
        uncalled.remove(name);
    }

    private VelkRet invoke(String name, Object... arguments) {
        try {
            return (VelkRet) Stream.of(VelkDataProc.class.getMethods())
                    .filter(method -> method.getName().equals(name))
                    .findFirst()
                    .orElseThrow()
                    .invoke(velk, arguments);
        } catch (ReflectiveOperationException cause) {
            throw new AssertionError(name, cause);
        }
    }
}
