// The native methods of com.kavrel.sysmgt.tervex.dataproc.VelkDataProc.
//
// Each converts all its arguments, makes one call, and answers with a new VelkRet. Without a
// library object, or for an argument that cannot be converted, that is -2 and no call is made. With
// a Java exception pending the answer is null, and the VM throws it.

#include <array>
#include <memory>
#include <mutex>
#include <optional>

#include "RaidLib/ApiCall.h"
#include "RaidLib/JavaInterface/JNIConversions.h"
#include "RaidLib/JavaInterface/JavaObject.h"
#include "RaidLib/JavaInterface/Lifecycle.h"
#include "foundation/HandedTexts.h"
#include "velk/VelkLib.h"
#include "velk/changes/Refusal.h"

#define NATIVE_METHOD(name) \
    extern "C" JNIEXPORT jobject JNICALL Java_com_kavrel_sysmgt_tervex_dataproc_VelkDataProc_##name

namespace {

constexpr std::size_t kMaxName = 48;
constexpr std::size_t kMaxPath = 1024;

/// A C++ exception that reached the VM would end the process. Running out of memory is -3, as in
/// the library's own operations.
template <typename Body>
Ret guarded(Body body) noexcept {
    return ApiCall(EnumMebraLibType::Velk).guard(body);
}

/// Held round each use of `raidLib`, so that neither destructDLL in another thread nor the end of
/// the process deletes the object under a call. No Java code runs while it is held.
constinit std::mutex gate;

/// A VM exits, on System.exit() or a signal, without waiting for its threads. So wait here for the
/// call in progress, which may be writing to drives, and let no other begin. This file is linked
/// last, which makes this the first of the library's static objects to be destroyed.
const struct GateCloser {
    ~GateCloser() { gate.lock(); }
} gateCloser;

template <typename Call>
Ret callLibrary(Call call) {
    const std::lock_guard locked(gate);
    return raidLib ? call(*static_cast<VelkLib*>(raidLib)) : badParameter();
}

/// The same with the converted address.
template <typename Call>
Ret callAt(JNIEnv* env, jobject address, Call call) {
    Addr addr;
    if (!JAddrtoCAddr(env, address, &addr)) return badParameter();
    return callLibrary([&](VelkLib& lib) { return call(lib, addr); });
}

template <typename Body>
jobject answer(JNIEnv* env, Body body) {
    const Ret ret = guarded(body);
    return VelkRet(env, &ret);
}

/// A whole method whose other arguments need no more than a cast.
template <typename Call>
jobject forward(JNIEnv* env, jobject address, Call call) {
    return answer(env, [&] { return callAt(env, address, call); });
}

/// Gives a text that the library handed out back to it.
struct GiveBack {
    void operator()(char* text) const { HandedTexts::release(text, "the bridge's text"); }
};

/// `body` may hand out a text. The peer's field gets it, or else an empty String.
template <typename Body>
jobject answerWithText(JNIEnv* env, jobject peer, const char* field, Body body) {
    char* text = nullptr;
    const Ret ret = guarded([&] { return body(&text); });
    const std::unique_ptr<char[], GiveBack> owner(text);
    setJavaStringBuffer(env, peer, field, text);
    return VelkRet(env, &ret);
}

/// None for a null String, or one whose characters the VM cannot hand over. The call is refused
/// then, as the library refuses a null name: a name made up here would land on the drives.
std::optional<FixedText<kMaxName + 1>> nameFrom(JNIEnv* env, jstring name) {
    std::array<char, kMaxName + 1> bytes{};
    if (!JStringToCString(env, name, bytes.data(), kMaxName)) return std::nullopt;
    return bytes.data();
}

// Through 32 bits, so that a negative int is the same number on both word sizes.
unsigned long unsignedFrom(jint value) { return static_cast<std::uint32_t>(value); }

std::int32_t lowHalf(jlong pair) { return static_cast<std::int32_t>(pair); }
std::int32_t highHalf(jlong pair) { return static_cast<std::int32_t>(pair >> 32); }

}  // namespace

// The library object and the configuration

NATIVE_METHOD(constructDLL)(JNIEnv* env, jobject) {
    return answer(env, [] {
        const std::lock_guard locked(gate);
        // The former object is not deleted: GetMebraVelk() may have handed it to someone.
        raidLib = newLibraryObject();
        return raidLib ? raidLib->getSystemConfig() : Ret(Ret::kGeneralFailure);
    });
}

NATIVE_METHOD(destructDLL)(JNIEnv* env, jobject) {
    return answer(env, [] {
        const std::lock_guard locked(gate);
        delete std::exchange(raidLib, nullptr);
        return Ret();
    });
}

NATIVE_METHOD(getSystemConfig)(JNIEnv* env, jobject peer) {
    return answerWithText(env, peer, "xmlConfigBuffer", [](char** text) {
        return callLibrary([&](VelkLib& lib) { return lib.getSystemConfig(text); });
    });
}

NATIVE_METHOD(getControllerCount)(JNIEnv* env, jobject, jobject holder) {
    return answer(env, [&] {
        if (!holder) return badParameter();
        unsigned long count = 0;
        const Ret ret = callLibrary([&](VelkLib& lib) { return lib.getControllerCount(count); });
        JavaObject(env, holder).setLong("value", count);
        return ret;
    });
}

// Tasks and events

NATIVE_METHOD(getTasks)(JNIEnv* env, jobject peer, jobject address) {
    return answerWithText(env, peer, "xmlTasksBuffer", [&](char** text) {
        return callAt(env, address,
                      [&](VelkLib& lib, const Addr& addr) { return lib.getTasks(addr, text); });
    });
}

NATIVE_METHOD(getEvents)(JNIEnv* env, jobject peer, jobject address, jint first) {
    return answerWithText(env, peer, "eventsBuffer", [&](char** text) {
        return callAt(env, address, [&](VelkLib& lib, const Addr& addr) {
            return lib.getEvents(addr, unsignedFrom(first), text);
        });
    });
}

NATIVE_METHOD(abortTask)(JNIEnv* env, jobject, jobject address, jint taskID) {
    return forward(env, address, [&](VelkLib& lib, const Addr& addr) {
        return lib.abortTask(addr, unsignedFrom(taskID));
    });
}

NATIVE_METHOD(setTaskPriority)(JNIEnv* env, jobject, jobject address, jint taskID, jint priority) {
    return forward(env, address, [&](VelkLib& lib, const Addr& addr) {
        return lib.setTaskPriority(addr, unsignedFrom(taskID), EnumPriorityLevel{priority});
    });
}

// Logical drives

NATIVE_METHOD(createLogicalDrive)
(JNIEnv* env, jobject, jobject address, jint raidLevel, jint stripeSize, jstring name,
 jobjectArray chunks, jlong cacheModes, jlong initialisation) {
    return answer(env, [&] {
        const auto driveName = nameFrom(env, name);
        if (!driveName) return badParameter();
        LogicalDriveSpec spec(EnumRaidLevel{raidLevel}, EnumStripeSize{stripeSize},
                              driveName->c_str());
        spec.setReadCacheMode(EnumLogicalDriveCacheMode{lowHalf(cacheModes)});
        spec.setWriteCacheMode(EnumLogicalDriveCacheMode{highHalf(cacheModes)});
        spec.setInitMethod(EnumInitMethod{lowHalf(initialisation)});
        spec.setPriority(EnumPriorityLevel{highHalf(initialisation)});
        if (!JVectorChunkSpecsToCLogicalDriveSpec(env, chunks, spec)) return badParameter();
        return callAt(env, address, [&](VelkLib& lib, const Addr& addr) {
            return lib.createLogicalDrive(addr, spec);
        });
    });
}

NATIVE_METHOD(changeLogicalDriveName)(JNIEnv* env, jobject, jobject address, jstring name) {
    const auto newName = nameFrom(env, name);
    return forward(env, address, [&](VelkLib& lib, const Addr& addr) {
        return newName ? lib.setLogicalDriveName(addr, newName->c_str()) : badParameter();
    });
}

NATIVE_METHOD(deleteLogicalDrive)(JNIEnv* env, jobject, jobject address) {
    return forward(env, address,
                   [&](VelkLib& lib, const Addr& addr) { return lib.deleteLogicalDrive(addr); });
}

NATIVE_METHOD(initializeLogicalDrive)
(JNIEnv* env, jobject, jobject address, jshort method, jshort priority) {
    return forward(env, address, [&](VelkLib& lib, const Addr& addr) {
        return lib.initializeLogicalDrive(addr, EnumInitMethod{method},
                                          EnumPriorityLevel{priority});
    });
}

NATIVE_METHOD(synchronizeLogicalDrive)(JNIEnv* env, jobject, jobject address, jboolean repair) {
    return forward(env, address, [&](VelkLib& lib, const Addr& addr) {
        return lib.synchronizeLogicalDrive(addr, repair);
    });
}

NATIVE_METHOD(setLogicalDriveState)(JNIEnv* env, jobject, jobject address, jint state) {
    return forward(env, address, [&](VelkLib& lib, const Addr& addr) {
        return lib.setLogicalDriveState(addr, EnumLogicalDeviceState{state});
    });
}

NATIVE_METHOD(setLogicalDriveCache)
(JNIEnv* env, jobject, jobject address, jint readMode, jint writeMode) {
    return forward(env, address, [&](VelkLib& lib, const Addr& addr) {
        return lib.setLogicalDriveCache(addr, EnumLogicalDriveCacheMode{readMode},
                                        EnumLogicalDriveCacheMode{writeMode});
    });
}

// Devices

NATIVE_METHOD(createDedicatedSpare)(JNIEnv* env, jobject, jobject address, jobject collection) {
    return answer(env, [&] {
        AddrCollection logicalDrives;
        if (!JAddrCollectiontoCAddrCollection(env, collection, &logicalDrives)) {
            return badParameter();
        }
        return callAt(env, address, [&](VelkLib& lib, const Addr& addr) {
            return lib.createDedicatedSpare(addr, logicalDrives);
        });
    });
}

NATIVE_METHOD(setDeviceState)(JNIEnv* env, jobject, jobject address, jint state) {
    return forward(env, address, [&](VelkLib& lib, const Addr& addr) {
        return lib.setDeviceState(addr, EnumPhysicalDeviceState{state});
    });
}

NATIVE_METHOD(setPhysicalDriveCache)(JNIEnv* env, jobject, jobject address, jint mode) {
    return forward(env, address, [&](VelkLib& lib, const Addr& addr) {
        return lib.setPhysicalDriveCache(addr, EnumHardDriveCacheMode{mode});
    });
}

NATIVE_METHOD(setITNexusLossTime)(JNIEnv* env, jobject, jobject address, jshort time) {
    return forward(env, address, [&](VelkLib& lib, const Addr& addr) {
        return lib.setITNexusLossTime(addr, static_cast<unsigned short>(time));
    });
}

NATIVE_METHOD(identifyDevice)(JNIEnv* env, jobject, jobject address, jshort option) {
    return forward(env, address, [&](VelkLib& lib, const Addr& addr) {
        return lib.identifyDevice(addr, EnumIdentifyOption{option});
    });
}

// Controllers and enclosures

NATIVE_METHOD(scanForDrives)(JNIEnv* env, jobject, jobject address, jboolean inBackground) {
    return forward(env, address, [&](VelkLib& lib, const Addr& addr) {
        return inBackground ? lib.asyncRescan(addr) : lib.syncRescan(addr);
    });
}

NATIVE_METHOD(testAllSpares)(JNIEnv* env, jobject, jobject address) {
    return forward(env, address,
                   [&](VelkLib& lib, const Addr& addr) { return lib.testAllSpares(addr); });
}

NATIVE_METHOD(setAlarmState)(JNIEnv* env, jobject, jobject address, jint state) {
    return forward(env, address, [&](VelkLib& lib, const Addr& addr) {
        return lib.setAlarmState(addr, EnumAlarmState{state});
    });
}

NATIVE_METHOD(flashImage)(JNIEnv* env, jobject, jobject address, jstring path) {
    std::array<char, kMaxPath + 1> file{};
    const bool hasPath = JStringToCString(env, path, file.data(), file.size());
    return forward(env, address, [&](VelkLib& lib, const Addr& addr) {
        if (!hasPath) return Ret(Ret::kGeneralFailure);
        // Cut to fit, the path would name another file.
        if (file.back() != '\0') return badParameter(Refusal::ImageInaccessible);
        return lib.upgradeControllerFirmware(addr, file.data(), false);
    });
}
