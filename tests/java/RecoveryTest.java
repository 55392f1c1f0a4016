import com.kavrel.sysmgt.tervex.dataproc.jni.TAddr;
import host.Node;
import sim.Controller;
import sim.Disk;
import sim.Simulator;
import support.Suite;

/** What a host that only polls and rebuilds the configuration gets done. */
public class RecoveryTest extends Suite {
    private final Controller controller = Simulator.addController(Controller.SAS);
    private final Disk[] disks = controller.addDisks(3);

    /** The number, path and code of each event. */
    private String eventsFrom(int first) {
        controller.clearLog();
        velk.getEvents(CONTROLLER, first).check();
        return list(Node.parse(velk.eventsBuffer), "Event", "Sequence", "LDPath",
                "AdditionalSenseCode");
    }

    @Test
    public void aSpareTakesOverFromALostMember() {
        controller.setAutoRebuild(false);
        controller.addArray(Controller.RAID1, "Data", disks[0], disks[1]);
        controller.makeSpare(disks[2], null);
        velk.constructDLL().check();
        expect("", eventsFrom(0));

        controller.pull(disks[1]);
        expect("0 c01 82, 1 0001 27", eventsFrom(0)); // failed, removed
        expect("3", list(configuration(), "LogicalDrive", "state"));

        Simulator.advanceClock(14);
        expect("", eventsFrom(2));
        expect("Events", controller.requests());

        Simulator.advanceClock(1);
        expect("", eventsFrom(2));
        expect("ChangeDrive WriteMetadata WriteMetadata Rebuild", controller.writes());

        Simulator.advanceClock(50);
        expect("2 c01 5, 3 c0 10", eventsFrom(2)); // now a member, rebuild started
        expect("", controller.writes());
        velk.getTasks(TAddr.ofLogicalDrive(0, 0)).check();
        expect("6 50", list(Node.parse(velk.xmlTasksBuffer), "Progress", "type", "percent"));

        Simulator.advanceClock(50);
        expect("4 c0 11", eventsFrom(4)); // rebuild completed
        expect("", controller.writes());
        Node system = configuration();
        expect("Data 2", list(system, "LogicalDrive", "name", "state"));
        expect("0, 2", list(system, "Chunk", "deviceID"));
        expect("0 1, 2 1", list(system, "HardDrive", "deviceID", "state"));
    }

    @Test
    public void aMemberPutBackIsRebuiltWhenTheHostSaysSo() {
        controller.addArray(Controller.RAID1, "Data", disks[0], disks[1]);
        velk.constructDLL().check();
        controller.pull(disks[1]);
        controller.insert(disks[1]);
        eventsFrom(0);
        expect("0 1, 1 2, 2 0", list(configuration(), "HardDrive", "deviceID", "state"));

        controller.clearLog();
        velk.setDeviceState(TAddr.ofDevice(0, 0, 1), 5).check();
        expect("Rebuild", controller.writes());
        velk.getTasks(TAddr.ofLogicalDrive(0, 0)).check();
        expect("6 2147483647", list(Node.parse(velk.xmlTasksBuffer), "Progress", "type", "taskID"));
    }

    @Test
    public void aFailedPollSaysSoAndLosesNothing() {
        velk.constructDLL().check();
        controller.pull(disks[2]);
        controller.fail("Events", 1);

        expectCode(-5, velk.getEvents(CONTROLLER, 0));
        expect("<EventLog/>", velk.eventsBuffer);
        expect("0 0002 27", eventsFrom(0));
    }
}
