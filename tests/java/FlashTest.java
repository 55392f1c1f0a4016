import static java.nio.charset.StandardCharsets.US_ASCII;

import com.kavrel.sysmgt.tervex.dataproc.jni.VelkRet;
import java.io.IOException;
import java.nio.ByteBuffer;
import java.nio.ByteOrder;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.Arrays;
import java.util.Random;
import sim.Controller;
import sim.Simulator;
import support.Suite;

/** A controller's firmware, from a file named in Java to the simulated flash. */
public class FlashTest extends Suite {
    private static final int VENDOR = 0x1F7A, DEVICE = 0x0400, START_OFFSET_DEVICE = 0x0410;

    private final Controller controller = Simulator.addController(Controller.SAS);
    private final byte[] erased = controller.flash();
    private final byte[] image = new byte[200000];

    public FlashTest() {
        new Random(1).nextBytes(image);
        velk.constructDLL().check();
        configuration();
    }

    @Test
    public void theFlashHoldsTheImage() throws IOException {
        flash(fileFor(DEVICE, image)).check();
        expectFlashedFrom(0);
    }

    @Test
    public void whatLiesBelowTheStartOffsetIsKept() throws IOException {
        controller.setPciDevice(START_OFFSET_DEVICE);
        flash(fileFor(START_OFFSET_DEVICE, image)).check();
        expectFlashedFrom(0x10000);
    }

    @Test
    public void aRefusalLeavesTheFlashUntouched() throws IOException {
        byte[] damaged = fileFor(DEVICE, image);
        damaged[damaged.length - 1] ^= 1;

        expectRefusal(0x1D, velk.flashImage(CONTROLLER, "/no/such/file.ufi"));
        expectRefusal(0x1B, flash(damaged));
        expectRefusal(0x18, flash(fileFor(START_OFFSET_DEVICE, image)));
        controller.fail("ReadSegment", 1);
        expectRefusal(0x17, flash(fileFor(START_OFFSET_DEVICE, image)));
        controller.fail("FlashConfig", 1);
        expectCode(-5, flash(fileFor(DEVICE, image)));
        controller.setPciDevice(START_OFFSET_DEVICE);
        expectRefusal(0x1B, flash(fileFor(START_OFFSET_DEVICE, Arrays.copyOf(image, 0x10000))));

        expect("", controller.writes());
        expect(erased, controller.flash());
    }

    @Test
    public void aFailedWriteOrAFlippedLastBitIsReported() throws IOException {
        controller.fail("WriteSegment", 2);
        expectRefusal(0x19, flash(fileFor(DEVICE, image)));
        expect("WriteSegment WriteSegment", controller.writes());

        int last = image.length - 1;
        image[last] = (byte) (erased[last] ^ 1);
        controller.stickFlashByte(last);
        expectRefusal(0x1A, flash(fileFor(DEVICE, image)));
    }

    private VelkRet flash(byte[] file) throws IOException {
        Path path = Files.write(Path.of(Simulator.realPath("/var/log"), "velk.ufi"), file);
        return velk.flashImage(CONTROLLER, path.toString());
    }

    private void expectFlashedFrom(int start) {
        byte[] expected = erased.clone();
        System.arraycopy(image, start, expected, start, image.length - start);
        expect(-1, Arrays.mismatch(expected, controller.flash()));
    }

    /** A user flash image for that device of the family. */
    private static byte[] fileFor(int device, byte[] image) {
        ByteBuffer file = ByteBuffer.allocate(96 + image.length).order(ByteOrder.LITTLE_ENDIAN);
        file.put(0, "Quorvex User Flash Image".getBytes(US_ASCII)).put(96, image);
        file.putInt(40, VENDOR).putInt(44, device).putInt(48, VENDOR).putInt(52, 0x0100);
        file.putInt(56, file.capacity());

        // The checksum and its complement are summed too, and always add up to the same.
        int sum = 4 * 0xFF;
        for (byte value : file.array()) {
            sum = (sum + Byte.toUnsignedInt(value)) & 0xFFFF;
        }
        return file.putInt(32, sum).putInt(36, ~sum).array();
    }
}
