// The conversions of a result.

#include "RaidLib/JavaInterface/JNIConversions.h"
#include "RaidLib/JavaInterface/JavaObject.h"
#include "foundation/Ret.h"

namespace {

// The two codes that every result class here takes. The wider store functions start with them,
// directly or through storeBaseWords().
void storeCodes(const Ret& ret, const JavaObject& out) {
    out.setInt("iReturnCode", ret.getReturn());
    out.setInt("iAPIReturnCode", ret.getAPIReturn());
}

void storeBaseWords(const Ret& ret, const JavaObject& out) {
    storeCodes(ret, out);
    out.setInt("iIOCTLReturnCode", ret.getIOCTLReturn());
    out.setInt("iRetryNumber", ret.getRetryNumber());
    out.setInt("iunSignedReturnValue", ret.getUnsignedReturn());
    out.setInt("iSignedReturnValue", ret.getSignedReturn());
}

// Leaves out the qualifier, because the Harl words do not include it; storeVelkWords() adds it on
// its own.
void storeSense(const Ret& ret, const JavaObject& out) {
    out.setInt("iSenseDataErrorCode", ret.getSenseDataError());
    out.setInt("iSenseKey", ret.getSenseKey());
    out.setInt("iSenseCode", ret.getSenseCode());
}

void storeVelkWords(const Ret& ret, const JavaObject& out) {
    storeBaseWords(ret, out);
    storeSense(ret, out);
    out.setInt("iSenseCodeQualifier", ret.getSenseCodeQualifier());
}

void storeHarlWords(const Ret& ret, const JavaObject& out) {
    storeBaseWords(ret, out);
    out.setInt("iIOCStatus", ret.getIOCStatus());
    // The field is a Java long, so it needs setLong(): setInt() would look for an int field of
    // this name and fail.
    out.setLong("lIOCLogInfo", ret.getIOCLogInfo());
    out.setInt("iSCSIState", ret.getSCSIState());
    out.setInt("iSCSIStatus", ret.getSCSIStatus());
    storeSense(ret, out);
}

// Makes an object with its no-argument constructor and fills it through `store`, which must name
// only fields that the class has. If iRetryNumber were missing, say, the three codes before it
// would be stored, the rest skipped, and null returned with the exception pending.
jobject newResult(JNIEnv* env, const char* className, const Ret& ret,
                  void (*store)(const Ret&, const JavaObject&)) {
    LocalRef result = JavaObject::create(env, className, "()V");
    const JavaObject out(env, result.get());
    store(ret, out);
    // release() passes the local reference to the caller. On failure it stays with `result`, which
    // deletes it.
    return out.ok() ? result.release() : nullptr;
}

}  // namespace

void CRettoJVelkRet(JNIEnv* env, const Ret* ret, jobject target) {
    // The braces build a temporary JavaObject that lasts for this one call; with a null target it
    // stores nothing.
    storeVelkWords(*ret, {env, target});
}

void CRettoJHarlRet(JNIEnv* env, const Ret* ret, jobject target) {
    storeHarlWords(*ret, {env, target});
}

// Stores the six base words. The Ubri, Wexo and Ossel conversions below forward to it, so a change
// here reaches them all.
void CRettoJMebraRet(JNIEnv* env, Ret ret, jobject target) { storeBaseWords(ret, {env, target}); }

void CRettoJTolvarRet(JNIEnv* env, const Ret* ret, jobject target) {
    storeCodes(*ret, {env, target});
}

void CRettoJUbriRet(JNIEnv* env, const Ret* ret, jobject target) {
    CRettoJMebraRet(env, *ret, target);
}

void CRettoJWexoRet(JNIEnv* env, const Ret* ret, jobject target) {
    CRettoJMebraRet(env, *ret, target);
}

// Fills the object in place; the reference itself is never pointed at another object.
void OsselRetToJRet(JNIEnv* env, const Ret* ret, jobject& target) {
    CRettoJMebraRet(env, *ret, target);
}

void UbriRetToJRet(JNIEnv* env, const Ret* ret, jobject& target) {
    CRettoJMebraRet(env, *ret, target);
}

jobject VelkRet(JNIEnv* env, const Ret* ret) {
    return newResult(env, "com/kavrel/sysmgt/tervex/dataproc/jni/VelkRet", *ret, storeVelkWords);
}

jobject HarlRet(JNIEnv* env, const Ret* ret) {
    return newResult(env, "com/kavrel/sysmgt/tervex/dataproc/jni/HarlRet", *ret, storeHarlWords);
}

jobject MebraRet(JNIEnv* env, const Ret* ret) {
    return newResult(env, "com/kavrel/sysmgt/tervex/dataproc/jni/MebraRet", *ret, storeBaseWords);
}

jobject OsselRet(JNIEnv* env, const Ret* ret) {
    return newResult(env, "com/kavrel/sysmgt/tervex/dataproc/jni/OsselRet", *ret, storeBaseWords);
}

// Uses the same store function as CRettoJTolvarRet(), so a new object and a filled one carry the
// same two codes.
jobject TolvarRet(JNIEnv* env, const Ret* ret) {
    return newResult(env, "com/kavrel/sysmgt/tervex/dataproc/jni/TolvarRet", *ret, storeCodes);
}

jobject UbriRet(JNIEnv* env, const Ret* ret) {
    return newResult(env, "com/kavrel/sysmgt/tervex/dataproc/jni/UbriRet", *ret, storeBaseWords);
}

// Stores the same six words that CRettoJWexoRet() reaches through CRettoJMebraRet(). Keep the two
// in step.
jobject WexoRet(JNIEnv* env, const Ret* ret) {
    return newResult(env, "com/kavrel/sysmgt/tervex/dataproc/jni/WexoRet", *ret, storeBaseWords);
}
