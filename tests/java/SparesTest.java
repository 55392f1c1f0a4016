import com.kavrel.sysmgt.tervex.dataproc.jni.TAddr;
import com.kavrel.sysmgt.tervex.dataproc.jni.TAddrCollection;
import com.kavrel.sysmgt.tervex.dataproc.jni.VelkRet;
import java.util.Arrays;
import java.util.HexFormat;
import sim.Controller;
import sim.Disk;
import sim.Simulator;
import support.Suite;

/** Hot spares, beside a mirror of the first two disks. */
public class SparesTest extends Suite {
    private static final int READY = 0, HOT_SPARE = 4;
    private static final TAddrCollection MIRROR = new TAddrCollection(TAddr.ofLogicalDrive(0, 0));
    /** Disk 2, of 143,374,000 blocks. */
    private static final String SPARE_ENTRY = "00000000"
            + "b0b68b08"
            + "00000000"
            + "b0b68b08"
            + "00000200";

    private final Controller controller = Simulator.addController(Controller.SAS);
    private final Disk[] disks = controller.addDisks(3);
    private final Disk spare = disks[2];

    public SparesTest() {
        controller.addArray(Controller.RAID1, "Data", disks[0], disks[1]);
        velk.constructDLL().check();
        controller.clearLog();
    }

    @Test
    public void aGlobalSpareComesAndGoes() {
        velk.setDeviceState(addrOf(spare), HOT_SPARE).check();
        expect("Configuration ReadMetadata Read Block WriteMetadata CreateSpare",
                controller.requests());
        expect("QUORVEX ARRAY\0\0\0\1\1\1\0GlobalSpare", new String(spare.metadata(), 0, 0x1F));
        expect("ffffffff", bytes(spare, 0x24, 4));
        expect(SPARE_ENTRY, bytes(spare, 0x5C, 20));
        expectStates("0 1, 1 1, 2 4");

        VelkRet tested = velk.testAllSpares(CONTROLLER);
        tested.check();
        expect(0, tested.iunSignedReturnValue);

        velk.setDeviceState(addrOf(spare), READY).check();
        expect("Configuration ReadMetadata WriteMetadata DeleteSpare", controller.requests());
        expect(new byte[512], spare.metadata());
        expectStates("0 1, 1 1, 2 0");
    }

    @Test
    public void aDedicatedSpareComesAndGoes() {
        velk.createDedicatedSpare(addrOf(spare), MIRROR).check();
        expect("Configuration ArrayMetadata ReadMetadata Read ReadMetadata ReadMetadata Block"
                        + " WriteMetadata WriteMetadata WriteMetadata CreateSpare",
                controller.requests());
        expect("00 0000 01 " + SPARE_ENTRY, spareFields(disks[0]));
        expect("00 0100 01 " + SPARE_ENTRY, spareFields(disks[1]));
        expect("01 0200 01 " + SPARE_ENTRY, spareFields(spare));
        expectStates("0 1, 1 1, 2 4");

        velk.setDeviceState(addrOf(spare), READY).check();
        expect("Configuration ArrayMetadata ReadMetadata ReadMetadata ReadMetadata DeleteSpare"
                        + " WriteMetadata WriteMetadata WriteMetadata",
                controller.requests());
        expect("00 0000 00 "
                        + "00".repeat(20),
                spareFields(disks[0]));
        expect("00 0100 00 "
                        + "00".repeat(20),
                spareFields(disks[1]));
        expect(new byte[512], spare.metadata());
        expectStates("0 1, 1 1, 2 0");
    }

    @Test
    public void refusalsAndFailedStepsReachJava() {
        expectRefusal(6, velk.createDedicatedSpare(addrOf(disks[1]), MIRROR));
        expect("", controller.writes());

        controller.fail("WriteMetadata", 2);
        VelkRet failure = velk.createDedicatedSpare(addrOf(spare), MIRROR);
        expectCode(-5, failure);
        expect(21, failure.iunSignedReturnValue);
        // Each of the three drives gets its own record back before the spare is unblocked.
        expect("Block WriteMetadata WriteMetadata WriteMetadata WriteMetadata WriteMetadata Unblock",
                controller.writes());
    }

    /** Each drive's ID and state in a new configuration. Starts a new log of requests. */
    private void expectStates(String expected) {
        String[] drives = list(configuration(), "HardDrive", "deviceID", "state").split(", ");
        Arrays.sort(drives);
        expect(expected, String.join(", ", drives));
        controller.clearLog();
    }

    /**
     * The spare flag, the member index, the spare count and the spare slot of the disk's record.
     */
    private static String spareFields(Disk disk) {
        return String.join(" ", bytes(disk, 0x12, 1), bytes(disk, 0x3C, 2), bytes(disk, 0x4A, 1),
                bytes(disk, 0x84, 20));
    }

    private static String bytes(Disk disk, int offset, int count) {
        return HexFormat.of().formatHex(disk.metadata(), offset, offset + count);
    }
}
