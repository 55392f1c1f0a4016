// The native methods of support.Probe.

#include <atomic>
#include <bit>
#include <cstdlib>
#include <map>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "RaidLib/JavaInterface/JNIConversions.h"
#include "RaidLib/JavaInterface/Lifecycle.h"
#include "RaidModel/Interface/xml/XMLWriter.h"
#include "foundation/SectorCollection.h"
#include "foundation/VPDData.h"
#include "velk/VelkLib.h"

namespace {

// The recorded calls, run together without a separator until Java_support_Probe_calls() takes
// them.
std::string calls;
std::string document = "<Document/>";
// Nothing switches these off again, so a test that sets one keeps it for the rest of the process.
bool throwing = false, lingering = false;
// Atomic because one thread asks for it while another sleeps inside note().
std::atomic<bool> inCall = false;

// Numbered from 1 to 14 so that a swapped or forgotten field shows after a conversion. The
// bit_cast compiles only while Ret is trivially copyable and exactly 14 * 4 = 56 bytes long.
const Ret kNumbered =
    std::bit_cast<Ret>(std::array<std::int32_t, 14>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14});

template <typename Enum>
requires std::is_enum_v<Enum> std::ostream& operator<<(std::ostream& out, Enum value) {
    return out << codeOf(value);
}

// An ID that is not set leaves its slash with nothing behind it, so the position tells which one
// it is: with only adapter 1 set, the result is /1////.
std::ostream& operator<<(std::ostream& out, const Addr& addr) {
    for (const std::uint32_t id : {addr.getAdapterID(), addr.getArrayID(), addr.getLogicalDriveID(),
                                   addr.getChannelID(), addr.getDeviceID()}) {
        out << '/' << (isSet(id) ? std::to_string(id) : "");
    }
    return out;
}

// An empty collection prints nothing at all.
std::ostream& operator<<(std::ostream& out, const AddrCollection& addresses) {
    for (const Addr& addr : addresses) out << '[' << addr << ']';
    return out;
}

std::ostream& operator<<(std::ostream& out, const LogicalDriveSpec& spec) {
    out << spec.getName() << " level=" << spec.getRaidLevel() << " stripe=" << spec.getStripeSize()
        << " read=" << spec.getReadCacheMode() << " write=" << spec.getWriteCacheMode()
        << " method=" << spec.getInitMethod() << " priority=" << spec.getPriority();
    // A chunk on channel 0, device 2, with 100 blocks from block 50 starts as [0:2 50+100.
    for (const ChunkSpec& chunk : spec.getChunks()) {
        out << " [" << chunk.getChannelID() << ':' << chunk.getDeviceID() << ' '
            << chunk.getStartBlock() << '+' << chunk.getNumBlocks() << " group=" << chunk.getGroup()
            << " type=" << chunk.getType() << ']';
    }
    return out;
}

// Takes the place of each operation's work. Throwing comes first, so a call that throws is not
// recorded. A lingering call is recorded only after its second of waiting. Arguments are set off
// by blanks: a loss time of 5 for adapter 1 gives "setITNexusLossTime /1//// 5".
template <typename... Arguments>
Ret note(const char* operation, const Arguments&... arguments) {
    if (throwing) throw std::runtime_error(operation);
    if (lingering) {
        inCall = true;
        std::this_thread::sleep_for(std::chrono::seconds(1));
        inCall = false;
    }
    std::ostringstream line;
    line << operation;
    ((line << ' ' << arguments), ...);
    calls += line.str();
    return kNumbered;
}

// The call has been recorded by the time this runs, as its result is an argument. If the text
// cannot be handed over, the numbered result gives way to a default one.
Ret withDocument(char** xml, const Ret& ret) { return handOverText(document, xml) ? ret : Ret(); }

// clang-format off
class Recorder : public VelkLib {
    using At = const Addr&;
    using Cache = EnumLogicalDriveCacheMode;
    using Priority = EnumPriorityLevel;

    // Ends the process if the object is deleted while a lingering call is still inside it, which
    // makes a release that does not wait for other threads visible.
    ~Recorder() override {
        if (inCall) std::abort();
    }

    // The overrides are private but are reached through the base class. __func__ puts the method's
    // own name into the record, so renaming one changes what the tests read.
    Ret abortTask(At a, unsigned long id) override { return note(__func__, a, id); }
    Ret asyncRescan(At a) override { return note(__func__, a); }
    Ret createDedicatedSpare(At a, const AddrCollection& c) override { return note(__func__, a, c); }
    Ret createLogicalDrive(At a, const LogicalDriveSpec& s) override { return note(__func__, a, s); }
    Ret deleteLogicalDrive(At a) override { return note(__func__, a); }
    // The first event number is only recorded; the document is handed over whole whatever it says.
    Ret getEvents(At a, unsigned long first, char** xml) override {
        return withDocument(xml, note(__func__, a, first));
    }
    Ret getTasks(At a, char** xml) override { return withDocument(xml, note(__func__, a)); }
    Ret identifyDevice(At a, EnumIdentifyOption o) override { return note(__func__, a, o); }
    Ret initializeLogicalDrive(At a, EnumInitMethod m, Priority p) override {
        return note(__func__, a, m, p);
    }
    Ret setAlarmState(At a, EnumAlarmState s) override { return note(__func__, a, s); }
    Ret setDeviceState(At a, EnumPhysicalDeviceState s) override { return note(__func__, a, s); }
    Ret setITNexusLossTime(At a, unsigned short t) override { return note(__func__, a, t); }
    Ret setLogicalDriveCache(At a, Cache r, Cache w) override { return note(__func__, a, r, w); }
    Ret setLogicalDriveName(At a, const char* name) override { return note(__func__, a, name); }
    Ret setLogicalDriveState(At a, EnumLogicalDeviceState s) override { return note(__func__, a, s); }
    Ret setPhysicalDriveCache(At a, EnumHardDriveCacheMode m) override { return note(__func__, a, m); }
    Ret setTaskPriority(At a, unsigned long id, Priority p) override { return note(__func__, a, id, p); }
    Ret synchronizeLogicalDrive(At a, bool repair) override { return note(__func__, a, repair); }
    Ret syncRescan(At a) override { return note(__func__, a); }
    Ret testAllSpares(At a) override { return note(__func__, a); }
    Ret upgradeControllerFirmware(At a, const char* path, bool force) override {
        return note(__func__, a, path, force);
    }
};
// clang-format on

jobject convert(JNIEnv* env, const std::string& name, jobject target) {
    // These conversions make a new object from kNumbered and ignore the target. The others,
    // further down, fill the target.
    const std::map<std::string, jobject (*)(JNIEnv*, const Ret*)> makers{
        {"HarlRet", HarlRet},     {"MebraRet", MebraRet}, {"OsselRet", OsselRet},
        {"TolvarRet", TolvarRet}, {"UbriRet", UbriRet},   {"WexoRet", WexoRet}};
    if (makers.contains(name)) return makers.at(name)(env, &kNumbered);

    const AddrCollection addresses{Addr(1, 2, 3, 4, 5), Addr(6)};
    // 0xFE is -2 as a signed Java byte, so a mistake in sign or width would show.
    const std::uint8_t bytes[] = {0x01, 0xFE};
    const Buffer buffer(sizeof bytes, bytes);
    // 0xE9 lies outside ASCII and, standing alone, is not valid UTF-8.
    const VPDData page(5, 1, 0x80, 2, 3, "A\xE9");
    SectorCollection ranges;
    // 0xFFFFFFFF does not fit a signed 32-bit integer and would turn into -1 there.
    ranges.addSectorRange({1, 0xFFFFFFFF, 2, 3});
    ProgressCollection tasks;
    // The size is read before each addition, so the last values are 0, 10 and 20. One task belongs
    // to adapter 0 and two to adapter 1, which gives the "tasks" conversion, made for Addr(1),
    // something to tell apart.
    for (const std::uint32_t adapter : {0, 1, 1}) {
        tasks.add({EnumTaskType::Rebuild, Addr(adapter, 2, 3, 4, 5), EnumTaskState::Running,
                   10u * tasks.getSize()});
    }
    tasks.getProgress(2).setLogicalDrive(9);

    // At most one of these names matches; for an unknown name the target is returned as it came.
    if (name == "addresses") CAddrCollectiontoJAddrCollection(env, &addresses, target);
    if (name == "buffer") CBuffertoJBuffer(env, &buffer, target);
    if (name == "integer") setJavaInteger(env, target, -7);
    if (name == "page") CVPDDatatoJVPDData(env, &page, target);
    if (name == "ranges") CSectorCollectiontoJSectorCollection(env, &ranges, target);
    if (name == "task") CProgresstoJProgress(env, &tasks.getProgress(2), target);
    if (name == "tasks") CProgressCollectionToSingleJTProgress(env, Addr(1), tasks, target);
    return target;
}

}  // namespace

extern "C" {

// Calls that go through raidLib reach the Recorder from here on, so this has to come before the
// calls a test wants recorded.
void Java_support_Probe_record(JNIEnv*, jclass) { raidLib = new Recorder; }

jstring Java_support_Probe_calls(JNIEnv* env, jclass) {
    // The exchange empties the record, so each answer holds only the calls since the last one.
    return env->NewStringUTF(std::exchange(calls, {}).c_str());
}

void Java_support_Probe_throwFromNowOn(JNIEnv*, jclass) { throwing = true; }

void Java_support_Probe_lingerFromNowOn(JNIEnv*, jclass) { lingering = true; }

jboolean Java_support_Probe_isInCall(JNIEnv*, jclass) { return inCall; }

// Taken as bytes rather than as a string, so the document arrives without any re-encoding. It is
// resized first because the region is copied into the space it already has.
void Java_support_Probe_setDocument(JNIEnv* env, jclass, jbyteArray text) {
    document.resize(env->GetArrayLength(text));
    env->GetByteArrayRegion(text, 0, document.size(), reinterpret_cast<jbyte*>(document.data()));
}

jobject Java_support_Probe_convert(JNIEnv* env, jclass, jstring conversion, jobject target) {
    // The limit of 15 keeps the last zero as a terminator. The longest name in use, "addresses",
    // has nine characters.
    char name[16] = {};
    return JStringToCString(env, conversion, name, sizeof name - 1) ? convert(env, name, target)
                                                                    : nullptr;
}
}
