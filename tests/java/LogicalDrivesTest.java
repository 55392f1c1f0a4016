import static com.kavrel.sysmgt.tervex.dataproc.VelkDataProc.pair;
import static java.nio.charset.StandardCharsets.US_ASCII;

import com.kavrel.sysmgt.tervex.dataproc.jni.TAddr;
import com.kavrel.sysmgt.tervex.dataproc.jni.TChunkSpec;
import com.kavrel.sysmgt.tervex.dataproc.jni.VelkRet;
import com.kavrel.sysmgt.tervex.dataproc.util.DeviceID;
import host.Node;
import java.util.HexFormat;
import java.util.stream.Stream;
import sim.Array;
import sim.Controller;
import sim.Disk;
import sim.Simulator;
import support.Suite;

/** The life of logical drives, from the native methods down to the bytes on the drives. */
public class LogicalDrivesTest extends Suite {
    private static final int RAID0 = 0, RAID1 = 1, RAID10 = 9, SINGLE = 15;
    private static final short HIGH = 0, MEDIUM = 1, LOW = 2;
    private static final TAddr FIRST = TAddr.ofLogicalDrive(0, 0);

    private final Controller controller = Simulator.addController(Controller.SAS);
    private final Disk[] d = controller.addDisks(9);

    public LogicalDrivesTest() {
        velk.constructDLL().check();
        controller.clearLog();
    }

    @Test
    public void eachLevelIsCreatedShownAndDeleted() {
        create(RAID0, "Stripe", d[0], d[1]).check();
        create(RAID1, "Mirror", d[2], d[3]).check();
        create(RAID10, "Both", d[4], d[5], d[6], d[7]).check();
        create(SINGLE, "Alone", d[8]).check();

        Node system = configuration();
        // The controller presents a single drive whole, whatever its chunk says.
        expect("Stripe 0 1024 2, Mirror 1 512 2, Both 9 1024 2, Alone 15 70006 2",
                list(system, "LogicalDrive", "name", "raidLevel", "dataSpace", "state"));
        expect("1, 1, 1, 1, 1, 1, 1, 1, 1", list(system, "HardDrive", "state"));

        controller.clearLog();
        expectRefusal(6, create(SINGLE, "Again", d[0]));
        expectWrites("");

        for (Node drive : system.all("LogicalDrive")) {
            velk.deleteLogicalDrive(TAddr.ofLogicalDrive(0, (int) drive.number("logicalDriveID")))
                    .check();
        }
        expect("", list(configuration(), "LogicalDrive", "name"));
        expect("0, 0, 0, 0, 0, 0, 0, 0, 0", list(configuration(), "HardDrive", "state"));
    }

    @Test
    public void aMirrorIsWrittenRenamedAndWiped() {
        create(RAID1, "Data", d[3], d[1]).check();
        expectWrites(
                "Block Block WriteMetadata WriteMetadata DefineLogicalDevice DefineArray SetCache");
        expectMirrorRecords("Data");

        configuration();
        velk.changeLogicalDriveName(FIRST, "Sixteen letters!").check();
        expectWrites("Block WriteMetadata WriteMetadata Unblock");
        expectMirrorRecords("Sixteen letters!");
        expect("Sixteen letters!", list(configuration(), "LogicalDrive", "name"));

        d[3].partition();
        velk.deleteLogicalDrive(FIRST).check();
        expectWrites("Block SetCache WriteMetadata Write WriteMetadata Write DeleteArray");
        for (byte[] sector : new byte[][] {d[3].metadata(), d[1].metadata(), d[3].sector(0)}) {
            expect(new byte[512], sector);
        }
    }

    @Test
    public void anInitialisationIsFollowedReprioritisedAndAborted() {
        Array mirror = controller.addArray(Controller.RAID1, "Data", d[0], d[1]);
        configuration();

        velk.initializeLogicalDrive(FIRST, (short) 1, LOW).check();
        expectWrites("Block Initialise SetPriority");
        Simulator.advanceClock(25);
        expectTask("1 25 2");
        expectRefusal(10, velk.changeLogicalDriveName(FIRST, "Busy"));

        velk.setTaskPriority(FIRST, 0, HIGH).check();
        Simulator.advanceClock(25);
        expectTask("1 50 0");

        velk.abortTask(FIRST, 0).check();
        expectWrites("SetPriority AbortTask");
        expectTask("0 0 0");

        velk.initializeLogicalDrive(FIRST, (short) 1, LOW).check();
        Simulator.advanceClock(100);
        expect(true, mirror.isBlocked());
        velk.getEvents(CONTROLLER, 0).check();
        expect(false, mirror.isBlocked());
    }

    @Test
    public void aNullNameAndAnUnknownLightOptionAreRefusedAsInCpp() {
        controller.addSes(d[0]);
        configuration();
        TAddr drive = TAddr.ofDevice(0, 0, 0);
        velk.identifyDevice(drive, (short) 0).check();
        controller.clearLog();

        expectRefusal(0, create(RAID1, null, d[1], d[2]));
        expectRefusal(0, velk.changeLogicalDriveName(drive, null));
        expectRefusal(0, velk.identifyDevice(drive, (short) 7));
        expectWrites("");
        expect("", list(configuration(), "LogicalDrive", "name"));
    }

    /** Of 512 MiB on each member, with the write cache on and no initialisation. */
    private VelkRet create(int level, String name, Disk... members) {
        TChunkSpec[] chunks =
                Stream.of(members)
                        .map(disk
                                -> new TChunkSpec(
                                        new DeviceID(0, disk.channel(), disk.id()), 0, 0x100000))
                        .toArray(TChunkSpec[] ::new);
        return velk.createLogicalDrive(
                CONTROLLER, level, 64, name, chunks, pair(2, 2), pair(0, MEDIUM));
    }

    private void expectWrites(String requests) {
        expect(requests, controller.writes());
        controller.clearLog();
    }

    private void expectTask(String typePercentPriority) {
        velk.getTasks(FIRST).check();
        expect(typePercentPriority,
                list(Node.parse(velk.xmlTasksBuffer), "Progress", "type", "percent", "priority"));
    }

    private void expectMirrorRecords(String name) {
        HexFormat hex = HexFormat.of();
        String idAndTime = hex.formatHex(d[3].metadata(), 0x24, 0x2C);
        Disk[] members = {d[3], d[1]};
        for (int index = 0; index < members.length; ++index) {
            String record = field("QUORVEX ARRAY") + "01010000" + field(name) + idAndTime
                    + "00001000 00000000 00000000 00000000 0" + index
                    + "00 0200 ff00 3f00 0000 0000"
                    + "00000010 00000000 00000000 0200 0100 00000000"
                    + "00000000 00001000 00000000 ffff0f00 0000 0300"
                    + "00000000 00001000 00000000 ffff0f00 0000 0100";
            expect(filled(record.replace(" ", ""), 512), hex.formatHex(members[index].metadata()));
        }
    }

    private static String field(String text) {
        return filled(HexFormat.of().formatHex(text.getBytes(US_ASCII)), 16);
    }

    private static String filled(String digits, int bytes) {
        return digits + "0".repeat(2 * bytes - digits.length());
    }
}
