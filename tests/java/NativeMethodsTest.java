import static java.nio.charset.StandardCharsets.ISO_8859_1;

import com.kavrel.sysmgt.tervex.dataproc.VelkDataProc;
import com.kavrel.sysmgt.tervex.dataproc.jni.TAddr;
import com.kavrel.sysmgt.tervex.dataproc.jni.TAddrCollection;
import com.kavrel.sysmgt.tervex.dataproc.jni.TChunkSpec;
import com.kavrel.sysmgt.tervex.dataproc.jni.TLong;
import com.kavrel.sysmgt.tervex.dataproc.jni.VelkRet;
import com.kavrel.sysmgt.tervex.dataproc.util.DeviceID;
import java.lang.ref.WeakReference;
import java.util.Arrays;
import java.util.List;
import java.util.Map;
import java.util.function.Function;
import support.Probe;
import support.Suite;

/** What the native methods pass to the library object, and what they keep from it. */
public class NativeMethodsTest extends Suite {
    private static final TAddr DRIVE = TAddr.ofDevice(1, 2, 3);
    private static final TChunkSpec CHUNK = new TChunkSpec(new DeviceID(9, 0, 1), 0, 100);

    /** Each method that takes an address, by the call that it makes; "@" is the address. */
    private final List<Map.Entry<String, Function<TAddr, VelkRet>>> methods = List.of(
            // clang-format off
            row("abortTask @ 4294967295", a -> velk.abortTask(a, -1)),
            row("asyncRescan @", a -> velk.scanForDrives(a, true)),
            row("createDedicatedSpare @ [/0//7//][/0//8//]", a -> velk.createDedicatedSpare(a,
                    new TAddrCollection(TAddr.ofLogicalDrive(0, 7), TAddr.ofLogicalDrive(0, 8)))),
            row("createLogicalDrive @ Data level=9 stripe=64 read=-1 write=2 method=2 priority=1",
                    a -> velk.createLogicalDrive(a, 9, 64, "Data", new TChunkSpec[0],
                            VelkDataProc.pair(-1, 2), 0x1_0000_0002L)),
            row("deleteLogicalDrive @", a -> velk.deleteLogicalDrive(a)),
            row("getEvents @ 4294967294", a -> velk.getEvents(a, -2)),
            row("getTasks @", a -> velk.getTasks(a)),
            row("identifyDevice @ -1", a -> velk.identifyDevice(a, (short) -1)),
            row("initializeLogicalDrive @ -2 1",
                    a -> velk.initializeLogicalDrive(a, (short) -2, (short) 1)),
            row("setAlarmState @ 3", a -> velk.setAlarmState(a, 3)),
            row("setDeviceState @ 4", a -> velk.setDeviceState(a, 4)),
            row("setITNexusLossTime @ 65535", a -> velk.setITNexusLossTime(a, (short) -1)),
            row("setLogicalDriveCache @ 1 2", a -> velk.setLogicalDriveCache(a, 1, 2)),
            row("setLogicalDriveName @ Logs", a -> velk.changeLogicalDriveName(a, "Logs")),
            row("setLogicalDriveState @ 2", a -> velk.setLogicalDriveState(a, 2)),
            row("setPhysicalDriveCache @ 1", a -> velk.setPhysicalDriveCache(a, 1)),
            row("setTaskPriority @ 7 1", a -> velk.setTaskPriority(a, 7, 1)),
            row("synchronizeLogicalDrive @ 0", a -> velk.synchronizeLogicalDrive(a, false)),
            row("synchronizeLogicalDrive @ 1", a -> velk.synchronizeLogicalDrive(a, true)),
            row("syncRescan @", a -> velk.scanForDrives(a, false)),
            row("testAllSpares @", a -> velk.testAllSpares(a)),
            row("upgradeControllerFirmware @ /new.ufi 0", a -> velk.flashImage(a, "/new.ufi")));
    // clang-format on

    @Test
    public void eachMakesItsCallAndReturnsTheAnswer() {
        Probe.record();
        TAddr addr = TAddr.ofDevice(1, 4, -1);
        addr.array = 2;
        addr.logicalDrive = 3;
        for (var method : methods) {
            expectCode(1, method.getValue().apply(addr));
            expect(method.getKey().replace("@", "/1/2/3/4/4294967295"), Probe.calls());
        }
        expect("<Document/>", velk.xmlTasksBuffer);
        expect("<Document/>", velk.eventsBuffer);
    }

    @Test
    public void withoutALibraryObjectAllAreRefused() {
        velk.xmlConfigBuffer = velk.xmlTasksBuffer = velk.eventsBuffer = "stale";
        TLong count = new TLong();
        count.value = 5;

        methods.forEach(method -> expectCode(-2, method.getValue().apply(DRIVE)));
        expectCode(-2, velk.getSystemConfig());
        expectCode(-2, velk.getControllerCount(count));
        expectCode(0, velk.destructDLL());

        expect("", velk.xmlConfigBuffer + velk.xmlTasksBuffer + velk.eventsBuffer);
        expect(0L, count.value);
    }

    @Test
    public void nullsAreRefusedWithoutACall() {
        Probe.record();
        methods.forEach(method -> expectCode(-2, method.getValue().apply(null)));
        expectCode(-2, velk.getControllerCount(null));
        expectCode(-2, velk.createDedicatedSpare(DRIVE, null));
        expectCode(-2, velk.createDedicatedSpare(DRIVE, new TAddrCollection(DRIVE, null)));
        expectCode(-2, create("Data", (TChunkSpec[]) null));
        expectCode(-2, create("Data", CHUNK, null));
        expectCode(-2, create("Data", CHUNK, new TChunkSpec(null, 0, 100)));
        expectRefusal(0, create(null, CHUNK));
        expectRefusal(0, velk.changeLogicalDriveName(CONTROLLER, null));
        expectCode(-9, velk.flashImage(CONTROLLER, null));
        expect("", Probe.calls());
    }

    @Test
    public void anExceptionInTheLibraryIsAResult() {
        Probe.record();
        Probe.throwFromNowOn();
        methods.forEach(method -> expectCode(-13, method.getValue().apply(DRIVE)));
    }

    @Test
    public void theVMMayExitDuringACall() {
        Probe.record();
        Probe.lingerFromNowOn();
        Thread poller = new Thread(() -> {
            while (true) {
                velk.getEvents(CONTROLLER, 0);
            }
        });
        poller.start();
        while (!Probe.isInCall()) {
            Thread.yield();
        }
        System.exit(0);
    }

    @Test
    public void anExceptionInJavaEndsTheMethodBeforeItsCall() {
        Probe.record();
        TChunkSpec broken = new TChunkSpec(null, 0, 100) {
            @Override
            public DeviceID getDeviceID() {
                throw new ArithmeticException();
            }
        };
        expectThrown(ArithmeticException.class, () -> create("Data", CHUNK, broken, CHUNK));
        expectThrown(IndexOutOfBoundsException.class,
                () -> velk.createDedicatedSpare(DRIVE, announcing(2)));
        expect("", Probe.calls());
    }

    @Test
    public void chunksKeepTheirOrderAndAllTheirBits() {
        Probe.record();
        TChunkSpec large = new TChunkSpec(new DeviceID(9, 2, 7), 1L << 32, (1L << 33) + 1);
        large.group = 4;
        large.type = 3;
        create("Data", large, CHUNK);
        expect("createLogicalDrive /0//// Data level=1 stripe=1 read=0 write=0 method=0 priority=0"
                        + " [2:7 4294967296+8589934593 group=4 type=3] [0:1 0+100 group=0 type=0]",
                Probe.calls());
    }

    @Test
    public void aListMayBeEmptyOrLongButNotEndless() {
        Probe.record();
        velk.createDedicatedSpare(DRIVE, announcing(-1));
        expect("createDedicatedSpare /1///2/3 ", Probe.calls());

        TChunkSpec[] chunks = new TChunkSpec[0x10001];
        Arrays.fill(chunks, CHUNK);
        expectCode(1, create("Data", Arrays.copyOf(chunks, 200)));
        expectCode(-2, create("Data", chunks));
        expectCode(-2, velk.createDedicatedSpare(DRIVE, announcing(1L << 32)));
    }

    @Test
    public void aLoopLetsGoOfEachElement() {
        Probe.record();
        TAddrCollection watchful = new TAddrCollection(DRIVE, DRIVE) {
            private WeakReference<TAddr> previous = new WeakReference<>(null);

            @Override
            public TAddr getAddr(int index) {
                System.gc();
                expect(null, previous.get());
                TAddr addr = new TAddr(index);
                previous = new WeakReference<>(addr);
                return addr;
            }
        };
        expectCode(1, velk.createDedicatedSpare(DRIVE, watchful));
    }

    @Test
    public void aNameIsCutButAPathNever() {
        Probe.record();
        velk.changeLogicalDriveName(CONTROLLER, "n".repeat(60));
        expect("setLogicalDriveName /0//// "
                        + "n".repeat(48),
                Probe.calls());

        velk.flashImage(CONTROLLER, "p".repeat(1024));
        expect("upgradeControllerFirmware /0//// "
                        + "p".repeat(1024) + " 0",
                Probe.calls());
        expectRefusal(0x1D, velk.flashImage(CONTROLLER, "p".repeat(1025)));
        expectRefusal(0x1D, velk.flashImage(CONTROLLER, "\u00E9".repeat(513)));
        expect("", Probe.calls());
    }

    @Test
    public void bytesThatAreNoCharacterBecomeQuestionMarks() {
        Probe.record();
        String[][] cases = {
                {"\u00C3\u00A9 \u00E2\u0082\u00AC", "\u00E9 \u20AC"},
                {"\u00ED\u00A0\u00BD\u00ED\u00B2\u00BE", "\uD83D\uDCBE"}, // a surrogate pair
                {"\u00ED\u00A0\u00BDa", "???a"}, // half of one
                {"\u00F0\u009F\u0092\u00BE", "????"}, // the same character in plain UTF-8
                {"\u00C0\u0080\u00E0\u0080\u00BC", "?????"}, // NUL and "<" in too many bytes
                {"\u00EF\u00BF\u00BD\u00EF\u00BF\u00BE", "\uFFFD???"}, // XML has no U+FFFE
                {"a\u00FF\u0080b\u00C3<\u00E2\u0082", "a??b?<??"},
        };
        for (String[] bytesAndText : cases) {
            Probe.setDocument(bytesAndText[0].getBytes(ISO_8859_1));
            velk.getTasks(DRIVE);
            expect(bytesAndText[1], velk.xmlTasksBuffer);
        }
    }

    private static Map.Entry<String, Function<TAddr, VelkRet>> row(
            String call, Function<TAddr, VelkRet> method) {
        return Map.entry(call, method);
    }

    private VelkRet create(String name, TChunkSpec... chunks) {
        return velk.createLogicalDrive(CONTROLLER, 1, 1, name, chunks, 0, 0);
    }

    /** One address, whatever it says. */
    private static TAddrCollection announcing(long count) {
        return new TAddrCollection(DRIVE) {
            @Override
            public long getAddrCount() {
                return count;
            }
        };
    }
}
