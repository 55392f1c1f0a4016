import com.kavrel.sysmgt.tervex.dataproc.VelkDataProc;
import com.kavrel.sysmgt.tervex.dataproc.jni.TAddr;
import com.kavrel.sysmgt.tervex.dataproc.jni.TChunkSpec;
import com.kavrel.sysmgt.tervex.dataproc.util.DeviceID;
import host.Node;
import host.ShowStorage;
import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.HashSet;
import java.util.Map;
import java.util.Set;
import sim.Controller;
import sim.Disk;
import sim.Simulator;

/** What scripts/demo shows: the Java host on a simulated machine, chapter by chapter. */
public final class Demo {
    private static final TAddr CONTROLLER = new TAddr(0);
    private static final int RAID1 = 1, NO_STRIPES = 1, CACHE_ON = 2, INITIALISE = 1,
                             HIGH_PRIORITY = 0;
    private static final long MIRROR_SECTORS = 64L << 21;
    private static final int HOUSEKEEPING_SECONDS = 15;
    private static final Map<String, String> TASK_KINDS = Map.of("1", "initialisation", "2",
            "firmware task", "4", "synchronisation", "5", "verify", "6", "rebuild");

    private final Controller controller = Simulator.addController(Controller.SAS);
    private final Disk[] disks = controller.addDisks(6);
    private final VelkDataProc velk = new VelkDataProc();
    private int nextEvent = 0;

    /** The argument names the file for the last configuration document. */
    public static void main(String[] arguments) throws IOException {
        new Demo().run(Path.of(arguments[0]));
    }

    private void run(Path document) throws IOException {
        Simulator.freezeClock();
        controller.addArray(Controller.RAID0, "Scratch", disks[0], disks[1]);
        controller.makeSpare(disks[4], null);
        disks[5].partition();

        velk.constructDLL().check();
        chapter("What the library finds on a simulated SAS controller");
        showConfiguration();

        chapter("Creating a mirror, and following its initialisation");
        TAddr mirror = createMirror("Data", disks[2], disks[3]);
        followTask(mirror);
        showConfiguration();

        chapter("The mirror loses a drive");
        controller.pull(disks[3]);
        pollEvents();
        showConfiguration();

        chapter("15 seconds later, a poll puts the spare in, and the mirror is rebuilt");
        Simulator.advanceClock(HOUSEKEEPING_SECONDS);
        controller.clearLog();
        pollEvents();
        showWrites();
        followTask(mirror);
        showConfiguration();

        Files.writeString(document, velk.xmlConfigBuffer);
        System.out.printf("%nThe full configuration document is in %s%n", document);
        velk.destructDLL().check();
    }

    private static void chapter(String title) {
        System.out.printf("%n== %s%n", title);
    }

    private TAddr createMirror(String name, Disk first, Disk second) {
        TChunkSpec[] chunks = {chunkOn(first), chunkOn(second)};
        long cacheModes = VelkDataProc.pair(CACHE_ON, CACHE_ON);
        long initialisation = VelkDataProc.pair(INITIALISE, HIGH_PRIORITY);
        controller.clearLog();
        velk.createLogicalDrive(
                    CONTROLLER, RAID1, NO_STRIPES, name, chunks, cacheModes, initialisation)
                .check();
        showWrites();

        // Only the next build gives the new logical drive its ID. Names repeat and are cut, but
        // the drives were free: the one logical drive on exactly those is the new one.
        Set<String> members = Set.of(place(first), place(second));
        velk.getSystemConfig().check();
        for (Node drive : Node.parse(velk.xmlConfigBuffer).all("LogicalDrive")) {
            Set<String> places = new HashSet<>();
            for (Node chunk : drive.all("Chunk")) {
                places.add(chunk.text("channelID") + ":" + chunk.text("deviceID"));
            }
            if (drive.text("controllerID").equals("0") && places.equals(members)) {
                return TAddr.ofLogicalDrive(0, (int) drive.number("logicalDriveID"));
            }
        }
        throw new IllegalStateException(name + " is not in the configuration");
    }

    private static String place(Disk disk) {
        return disk.channel() + ":" + disk.id();
    }

    private static TChunkSpec chunkOn(Disk disk) {
        return new TChunkSpec(new DeviceID(0, disk.channel(), disk.id()), 0, MIRROR_SECTORS);
    }

    /** A task that has ended shows as none, so its 100 % is the step after the last figure. */
    private void followTask(TAddr logicalDrive) {
        String kind = "task";
        for (Node task = taskOf(logicalDrive); task.number("status") != 0;
                task = taskOf(logicalDrive)) {
            kind = TASK_KINDS.getOrDefault(task.text("type"), "task " + task.text("type"));
            System.out.printf("  %s %3d %%%n", kind, task.number("percent"));
            Simulator.advanceClock(25);
        }
        System.out.printf("  %s 100 %%%n", kind);
        // After an initialisation, it is this query that lets the host's I/O through again.
        pollEvents();
    }

    private Node taskOf(TAddr logicalDrive) {
        velk.getTasks(logicalDrive).check();
        return Node.parse(velk.xmlTasksBuffer).all("Progress").get(0);
    }

    private void pollEvents() {
        velk.getEvents(CONTROLLER, nextEvent).check();
        for (Node event : Node.parse(velk.eventsBuffer).all("Event")) {
            // The sense key and code are the event's, and the description names them.
            System.out.printf("Event %s, code %s/%s: %s%n", event.text("Sequence"),
                    event.text("SenseKey"), event.text("AdditionalSenseCode"),
                    event.text("Description"));
            nextEvent = (int) event.number("Sequence") + 1;
        }
    }

    private void showWrites() {
        System.out.println("The controller was told: " + controller.writes());
    }

    private void showConfiguration() {
        velk.getSystemConfig().check();
        ShowStorage.print(Node.parse(velk.xmlConfigBuffer));
    }
}
