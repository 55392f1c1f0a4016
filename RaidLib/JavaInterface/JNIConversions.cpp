/*
 * Copies values between Java objects and the library's own types, finding Java members by name.
 * JavaObject does the access: once a lookup fails or Java throws, its further calls do nothing, so
 * a series of accesses needs just one test of ok(). Collections go through the element
 * conversions, and a LocalRef frees each element's reference before the next is made. Code that
 * calls JNIEnv directly has to check for null and for a pending exception itself.
 */
#include "RaidLib/JavaInterface/JNIConversions.h"

#include <algorithm>
#include <array>

#include "RaidLib/JavaInterface/JavaObject.h"
#include "RaidModel/Interface/task/ProgressCollection.h"
#include "foundation/AddrCollection.h"
#include "foundation/Buffer.h"
#include "foundation/LogicalDriveSpec.h"
#include "foundation/SectorCollection.h"
#include "foundation/VPDData.h"

namespace {

constexpr char kAddrClass[] = "com/kavrel/sysmgt/tervex/dataproc/jni/TAddr";
constexpr char kSectorRangeClass[] = "com/kavrel/sysmgt/tervex/dataproc/jni/TSectorRange";

// Ties each int field of a TAddr to its getter and setter. Both directions loop over this table,
// so an entry added here is read and written alike, and the Java class must have an int field of
// that name.
constexpr struct {
    const char* name;
    std::uint32_t (Addr::*get)() const;
    void (Addr::*set)(std::uint32_t);
} kAddrFields[] = {
    {"adapter", &Addr::getAdapterID, &Addr::setAdapterID},
    {"array", &Addr::getArrayID, &Addr::setArrayID},
    {"logicalDrive", &Addr::getLogicalDriveID, &Addr::setLogicalDriveID},
    {"channel", &Addr::getChannelID, &Addr::setChannelID},
    {"device", &Addr::getDeviceID, &Addr::setDeviceID},
};

// Adds one chunk to `spec`, or nothing at all if any part of it cannot be read.
bool addChunk(JNIEnv* env, jobject element, LogicalDriveSpec& spec) {
    const JavaObject chunk(env, element);
    const jlong start = chunk.getLong("startSector");
    const jlong count = chunk.getLong("numSector");
    const jint type = chunk.getInt("type");
    const jint group = chunk.getInt("group");

    const LocalRef id =
        chunk.callObject("getDeviceID", "()Lcom/kavrel/sysmgt/tervex/dataproc/util/DeviceID;");
    const JavaObject drive(env, id.get());
    const jint channelID = drive.getInt("channelID");
    const jint deviceID = drive.getInt("deviceID");
    // One test covers both objects. A failed access to `chunk` leaves an exception pending, which
    // drive.ok() sees too, and a null element or null DeviceID leaves `drive` without a class.
    if (!drive.ok()) return false;

    spec.addChunk(channelID, deviceID, start, count, group, EnumChunkType{type});
    return true;
}

}  // namespace

bool JAddrtoCAddr(JNIEnv* env, jobject address, Addr* out) {
    const JavaObject source(env, address);
    // The setters run even after a failed read, with 0. If "channel" were missing, the first three
    // IDs would be the real ones, channel and device would be 0, and the answer false.
    for (const auto& field : kAddrFields) (out->*field.set)(source.getInt(field.name));
    return source.ok();
}

bool JAddrCollectiontoCAddrCollection(JNIEnv* env, jobject collection, AddrCollection* out) {
    const JavaObject source(env, collection);
    const jlong count = source.callLong("getAddrCount", "()J");
    // callLong() also gives 0 when it fails, so ok() has to tell that from an empty collection,
    // which answers true with nothing added. The upper limit also keeps the count within the range
    // of the jint index.
    if (!source.ok() || count > kMaxJavaListLength) return false;

    for (jint i = 0; i < count; ++i) {
        const LocalRef entry =
            source.callObject("getAddr", "(I)Lcom/kavrel/sysmgt/tervex/dataproc/jni/TAddr;", i);
        Addr addr;
        // This also catches a getAddr() that threw or gave null, since the JavaObject made from
        // `entry` is then not ok().
        if (!JAddrtoCAddr(env, entry.get(), &addr)) return false;
        out->addAddr(addr);
    }
    return true;
}

bool JVectorChunkSpecsToCLogicalDriveSpec(JNIEnv* env, jobjectArray& chunks,
                                          LogicalDriveSpec& spec) {
    // GetArrayLength() is called on the environment directly, without JavaObject's guard, so null
    // and a pending exception must be ruled out first.
    if (env->ExceptionCheck() || !chunks) return false;
    const jsize count = env->GetArrayLength(chunks);
    if (count > kMaxJavaListLength) return false;

    for (jsize i = 0; i < count; ++i) {
        const LocalRef element(env, env->GetObjectArrayElement(chunks, i));
        if (!addChunk(env, element.get(), spec)) return false;
    }
    return true;
}

void CAddrtoJAddr(JNIEnv* env, const Addr* addr, jobject* target) {
    const JavaObject out(env, *target);
    for (const auto& field : kAddrFields) out.setInt(field.name, (addr->*field.get)());
}

void CAddrCollectiontoJAddrCollection(JNIEnv* env, const AddrCollection* addresses,
                                      jobject target) {
    const JavaObject out(env, target);
    for (const Addr& addr : *addresses) {
        // The constructor takes one int, and the 0 passed for it is no more than a start:
        // CAddrtoJAddr() then writes all five IDs.
        const LocalRef made = JavaObject::create(env, kAddrClass, "(I)V", jint{0});
        // CAddrtoJAddr() wants a pointer to a jobject. This is a plain copy of the reference,
        // which `made` still owns and deletes.
        jobject entry = made.get();
        CAddrtoJAddr(env, &addr, &entry);
        out.callVoid("addAddr", "(Lcom/kavrel/sysmgt/tervex/dataproc/jni/TAddr;)V", entry);
        if (!out.ok()) return;
    }
}

void CBuffertoJBuffer(JNIEnv* env, const Buffer* buffer, jobject target) {
    const JavaObject out(env, target);
    out.setInt("ulbufSize", buffer->getSize());
    // Testing ok() on each pass ends the loop at the first exception from setByte(), instead of
    // running through the rest of the buffer.
    for (std::uint32_t i = 0; out.ok() && i < buffer->getSize(); ++i) {
        // The arguments travel as C varargs, so the index must really be 64 bits wide to match the
        // J in the signature. A byte of 0xFF arrives in Java as -1.
        out.callVoid("setByte", "(JB)V", jlong{i}, static_cast<jbyte>(buffer->getByte(i)));
    }
}

void CProgresstoJProgress(JNIEnv* env, const Progress* task, jobject target) {
    const JavaObject out(env, target);
    out.setInt("type", codeOf(task->getType()));
    out.setInt("logicalDrive", task->getLogicalDrive());
    out.setInt("status", codeOf(task->getStatus()));
    out.setInt("percent", task->getPercent());
}

// The unnamed address is not used: every ID stored comes from the task's own device address.
void CProgressToJTProgress2(JNIEnv* env, const Addr&, const Progress& task, jobject& target) {
    const JavaObject out(env, target);
    const Addr& device = task.getDeviceAddr();
    out.setInt("type", codeOf(task.getType()));
    out.setInt("status", codeOf(task.getStatus()));
    out.setInt("adapter", device.getAdapterID());
    out.setInt("logicalDrive", device.getLogicalDriveID());
    out.setInt("channel", device.getChannelID());
    out.setInt("device", device.getDeviceID());
    out.setInt("percent", task.getPercent());
    out.setInt("taskID", task.getTaskID());
    out.setInt("taskPriority", codeOf(task.getPriority()));
}

void CProgressCollectionToSingleJTProgress(JNIEnv* env, const Addr& addr,
                                           const ProgressCollection& tasks, jobject& target) {
    for (const Progress& task : tasks.getCollection()) {
        // Only the adapter IDs are compared; the other IDs in `addr` have no say.
        if (task.getDeviceAddr().getAdapterID() == addr.getAdapterID()) {
            return CProgressToJTProgress2(env, addr, task, target);
        }
    }
}

void CSectorRangetoJSectorRange(JNIEnv* env, const SectorRange* range, jobject target) {
    const JavaObject out(env, target);
    out.setInt("ulLogicalDrive", range->getLogicalDrive());
    out.setLong("ulStartLow", range->getStartLow());
    out.setLong("ulStartHigh", range->getStartHigh());
    out.setLong("ulCount", range->getCount());
}

void CSectorCollectiontoJSectorCollection(JNIEnv* env, const SectorCollection* ranges,
                                          jobject target) {
    const JavaObject out(env, target);
    for (std::uint32_t i = 0; out.ok() && i < ranges->getSectorRangeCount(); ++i) {
        const SectorRange range = ranges->getSectorRange(i);
        const LocalRef entry = JavaObject::create(env, kSectorRangeClass, "()V");
        // If create() failed, `entry` is null and an exception is pending. This call and the next
        // then do nothing, and the loop's test of ok() ends it.
        CSectorRangetoJSectorRange(env, &range, entry.get());
        out.callVoid("addSectorRange", "(Lcom/kavrel/sysmgt/tervex/dataproc/jni/TSectorRange;)V",
                     entry.get());
    }
}

void CVPDDatatoJVPDData(JNIEnv* env, const VPDData* data, jobject target) {
    const JavaObject out(env, target);
    out.setByte("bDeviceType", data->getDeviceType());
    out.setByte("bDeviceTypeQual", data->getDeviceTypeQual());
    out.setByte("bPageCode", data->getPageCode());
    out.setByte("bReserved1", data->getReserved1());
    out.setByte("bPageLength", data->getPageLength());
    out.setByte("bAsciiLength", data->getAsciiLength());
    // The calls below go to the environment directly, so they must not be reached with an
    // exception pending. A null target ends here too.
    if (!out.ok()) return;

    std::array<jchar, VPDData::kVendorSpecificSize> wide;
    // A Java char has 16 bits, so the bytes are widened one by one. Taking them as unsigned char
    // turns 0xE9 into 0x00E9; a signed char would give 0xFFE9.
    std::transform(data->getVendorSpecific(), data->getVendorSpecific() + wide.size(), wide.begin(),
                   [](unsigned char byte) { return jchar{byte}; });
    const LocalRef text(env, env->NewCharArray(wide.size()));
    // A failed allocation leaves an OutOfMemoryError pending, which the caller's Java code gets to
    // see.
    if (!text.get()) return;
    env->SetCharArrayRegion(text.get(), 0, wide.size(), wide.data());
    out.setObject("caVendorSpecific", "[C", text.get());
}

void CSafteConfigtoJSafteConfig(JNIEnv*, const SafteConfig*, jobject) {}

void CSafteStatustoJSafteStatus(JNIEnv*, const SafteStatus*, jobject) {}

void setJavaInteger(JNIEnv* env, jobject target, int value) {
    JavaObject(env, target).setInt("value", value);
}
