import com.kavrel.sysmgt.tervex.dataproc.VelkDataProc;
import host.Node;
import host.ShowStorage;
import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import sim.Controller;
import sim.Disk;
import sim.Simulator;

/** What scripts/demo shows: the Java host on a simulated machine, chapter by chapter. */
public final class Demo {
    private final Controller controller = Simulator.addController(Controller.SAS);
    private final Disk[] disks = controller.addDisks(6);
    private final VelkDataProc velk = new VelkDataProc();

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

        Files.writeString(document, velk.xmlConfigBuffer);
        System.out.printf("%nThe full configuration document is in %s%n", document);
        velk.destructDLL().check();
    }

    private static void chapter(String title) {
        System.out.printf("%n== %s%n", title);
    }

    private void showConfiguration() {
        velk.getSystemConfig().check();
        ShowStorage.print(Node.parse(velk.xmlConfigBuffer));
    }
}
