package host;

import com.kavrel.sysmgt.tervex.dataproc.VelkDataProc;
import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.Map;
import java.util.stream.Collectors;

/**
 * A Java host: lists the controllers with their drives. It changes nothing. As root:
 *
 * <pre>java -Djava.library.path=LIBRARY-FOLDER -cp java_host.jar host.ShowStorage [XML-FILE]</pre>
 */
public final class ShowStorage {
    private static final double SECTORS_PER_GIB = 1 << 21, MIB_PER_GIB = 1 << 10;

    private static final Map<String, String> DRIVE_STATES = Map.of("0", "ready", "1", "online", "2",
            "failed", "4", "hot spare", "5", "rebuilding", "6", "partitioned");
    private static final Map<String, String> LOGICAL_STATES =
            Map.of("1", "offline", "2", "optimal", "3", "degraded");
    private static final Map<String, String> LEVELS =
            Map.of("0", "RAID 0", "1", "RAID 1", "9", "RAID 10", "15", "single drive");

    public static void main(String[] arguments) throws IOException {
        VelkDataProc velk = new VelkDataProc();
        velk.constructDLL().check();
        try {
            velk.getSystemConfig().check();
            print(Node.parse(velk.xmlConfigBuffer));
            if (arguments.length > 0) {
                Files.writeString(Path.of(arguments[0]), velk.xmlConfigBuffer);
            }
        } finally {
            velk.destructDLL();
        }
    }

    /** Prints an account of a configuration document. */
    public static void print(Node system) {
        if (system.all("Controller").isEmpty()) {
            System.out.println("No controller found.");
        }
        for (Node controller : system.all("Controller")) {
            System.out.printf("Controller %s: %s%n", controller.text("controllerID"),
                    controller.number("controllerStatus") == 0 ? controller.text("deviceName")
                                                               : "not responding");
            controller.all("LogicalDrive").forEach(ShowStorage::printLogicalDrive);
            controller.all("HardDrive").forEach(ShowStorage::printHardDrive);
        }
    }

    private static void printLogicalDrive(Node drive) {
        System.out.printf("  Logical drive %s \"%s\": %s, %.1f GiB, %s, on %s%n",
                drive.text("logicalDriveID"), drive.text("name"),
                LEVELS.getOrDefault(drive.text("raidLevel"), "unknown level"),
                drive.number("dataSpace") / MIB_PER_GIB,
                LOGICAL_STATES.getOrDefault(drive.text("state"), "unknown state"),
                drive.all("Chunk")
                        .stream()
                        .map(ShowStorage::place)
                        .collect(Collectors.joining(" ")));
    }

    private static void printHardDrive(Node drive) {
        System.out.printf("  Drive %s: %s %s, %.1f GiB, %s%n", place(drive),
                drive.text("vendor").trim(), drive.text("model").trim(),
                drive.number("size") / SECTORS_PER_GIB,
                DRIVE_STATES.getOrDefault(drive.text("state"), "unknown state"));
    }

    private static String place(Node driveOrChunk) {
        return driveOrChunk.text("channelID") + ":" + driveOrChunk.text("deviceID");
    }
}
