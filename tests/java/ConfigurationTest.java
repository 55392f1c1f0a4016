import com.kavrel.sysmgt.tervex.dataproc.VelkDataProc;
import com.kavrel.sysmgt.tervex.dataproc.jni.TAddr;
import com.kavrel.sysmgt.tervex.dataproc.jni.TLong;
import host.Node;
import host.ShowStorage;
import java.io.ByteArrayOutputStream;
import java.io.PrintStream;
import java.util.concurrent.CompletableFuture;
import sim.Array;
import sim.Controller;
import sim.Disk;
import sim.Simulator;
import support.Suite;

/** The whole road: from the VM to the simulated controllers, and back as a document. */
public class ConfigurationTest extends Suite {
    @Test
    public void theCountFollowsTheMachine() {
        TLong count = new TLong();
        velk.constructDLL().check();
        expect("", list(configuration(), "Controller", "controllerID"));

        Simulator.addController(Controller.SAS);
        velk.getControllerCount(count).check();
        expect(1L, count.value);

        velk.destructDLL().check();
        expectCode(-2, velk.getControllerCount(count));
    }

    @Test
    public void everyInterfaceGivesADocumentThatJavaParses() {
        int[] interfaces = {
                Controller.SCSI, Controller.SAS, Controller.SATA, Controller.SATA_ON_SAS};
        for (int kind : interfaces) {
            Controller controller = Simulator.addController(kind);
            controller.addArray(Controller.RAID1, "R&D <" + kind + ">", controller.addDisks(2));
            controller.addDisk(1000000).setSerial(new byte[] {'S', -1, 1, '"', -30, -126, 'N'});
        }
        velk.constructDLL().check();

        Node system = configuration();
        expect("0 R&D <1> 1 2, 1 R&D <5> 1 2, 2 R&D <7> 1 2, 3 R&D <8> 1 2",
                list(system, "LogicalDrive", "controllerID", "name", "raidLevel", "state"));
        for (Node controller : system.all("Controller")) {
            expect("0 1, 1 1, 2 0", list(controller, "HardDrive", "deviceID", "state"));
        }
    }

    @Test
    public void aRebuildCanBeFollowed() {
        Controller controller = Simulator.addController(Controller.SAS);
        Disk[] disks = controller.addDisks(2);
        Array mirror = controller.addArray(Controller.RAID1, "Data", disks);
        controller.startTask(mirror, Controller.REBUILD, 1);
        velk.constructDLL().check();

        Simulator.advanceClock(25);
        velk.getTasks(TAddr.ofLogicalDrive(0, 0)).check();
        expect("6 25", list(Node.parse(velk.xmlTasksBuffer), "Progress", "type", "percent"));

        expectCode(-2, velk.getTasks(addrOf(disks[0])));
        expect("", velk.xmlTasksBuffer);
    }

    @Test
    public void theObjectMayBeDestroyedUnderAnotherThread() {
        Simulator.addController(Controller.SAS).addDisks(4);
        CompletableFuture<Void> builds = CompletableFuture.runAsync(() -> {
            VelkDataProc peer = new VelkDataProc();
            for (int built = 0; built < 20;) {
                built += peer.getSystemConfig().iReturnCode == 0 ? 1 : 0;
            }
        });
        while (!builds.isDone()) {
            velk.constructDLL().check();
            Thread.yield();
            velk.destructDLL().check();
        }
        builds.join();
    }

    @Test
    public void theExampleHostGivesItsAccount() throws Exception {
        Controller controller = Simulator.addController(Controller.SAS);
        controller.addArray(Controller.RAID1, "Data", controller.addDisks(2));
        Simulator.addController(Controller.SAS).fail("Any", 0);

        ByteArrayOutputStream account = new ByteArrayOutputStream();
        System.setOut(new PrintStream(account));
        ShowStorage.main(new String[0]);
        expect("Controller 0: Velk 400i\n"
                        + "  Logical drive 0 \"Data\": RAID 1, 68.4 GiB, optimal, on 0:0 0:1\n"
                        + "  Drive 0:0: NORVANE Heron 73, 68.4 GiB, online\n"
                        + "  Drive 0:1: NORVANE Heron 73, 68.4 GiB, online\n"
                        + "Controller 1: not responding\n",
                account.toString());
    }
}
