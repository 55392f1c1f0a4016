import com.kavrel.sysmgt.tervex.dataproc.jni.OtherPeers;
import com.kavrel.sysmgt.tervex.dataproc.jni.TAddrCollection;
import java.lang.reflect.Field;
import java.util.List;
import support.Probe;
import support.Suite;

/** The conversions to Java, on the samples of Probe.cpp. */
public class ConversionsTest extends Suite {
    @Test
    public void eachResultClassGetsItsOwnWords() throws Exception {
        Probe.record();
        expect("1 2 3 4 5 6 11 12 13 14", numbers(velk.testAllSpares(CONTROLLER)));
        expect("1 2 3 4 5 6 7 8 9 10 11 12 13", numbers(Probe.convert("HarlRet", null)));
        expect("1 2", numbers(Probe.convert("TolvarRet", null)));
        for (String name : List.of("MebraRet", "OsselRet", "UbriRet", "WexoRet")) {
            Object result = Probe.convert(name, null);
            expect(name, result.getClass().getSimpleName());
            expect("1 2 3 4 5 6", numbers(result));
        }
    }

    @Test
    public void valuesArriveWhole() throws Exception {
        var addresses = convert("addresses", new TAddrCollection());
        expect("2147483647 1 2 3 4 5", numbers(addresses.getAddr(0)));
        expect(6, addresses.getAddr(1).adapter);

        var buffer = convert("buffer", new OtherPeers.Buffer());
        expect(2, buffer.ulbufSize);
        expect(List.of("0:1", "1:-2"), buffer.bytes);

        var page = convert("page", new OtherPeers.Page());
        expect("5 1 -128 2 0 3", numbers(page));
        expect("A\u00E9"
                        + "\0".repeat(66),
                new String(page.caVendorSpecific));

        expect("-7", numbers(convert("integer", new OtherPeers.Number())));
        expect("1 4294967295 2 3",
                numbers(convert("ranges", new OtherPeers.Ranges()).ranges.get(0)));
        expect("6 2 0 9 0 0 20 0 0", numbers(convert("task", new OtherPeers.Task())));
        expect("6 2 1 3 4 5 10 2147483647 2", numbers(convert("tasks", new OtherPeers.Task())));
    }

    @Test
    public void aWrongTargetThrowsAndANullOneIsPassedOver() {
        for (String name : List.of("buffer", "integer", "page", "task", "tasks")) {
            expectThrown(NoSuchFieldError.class, () -> convert(name, new Object()));
            convert(name, null);
        }
        for (String name : List.of("addresses", "ranges")) {
            expectThrown(NoSuchMethodError.class, () -> convert(name, new Object()));
            convert(name, null);
        }
    }

    private static <T> T convert(String conversion, T target) {
        Probe.convert(conversion, target);
        return target;
    }

    /** Its numeric fields as declared, those of base classes first. */
    private static String numbers(Object object) throws IllegalAccessException {
        String all = "";
        for (Class<?> type = object.getClass(); type != null; type = type.getSuperclass()) {
            String own = "";
            for (Field field : type.getDeclaredFields()) {
                field.setAccessible(true);
                own += field.getType().isPrimitive() ? " " + field.get(object) : "";
            }
            all = own + all;
        }
        return all.trim();
    }
}
