#pragma once

// Conversions between Java objects and the library's values. A Java int is taken bit for bit as an
// unsigned one.
//
// Each does nothing while an exception is pending, and leaves one pending when a class or member is
// missing. Those that answer a bool answer false then, and also for a null object or element and
// for a list of more than kMaxJavaListLength; what they have filled in so far must not be used. The
// others pass over a null target.

#include <jni.h>

#include <cstdint>

class Addr;
class AddrCollection;
class Buffer;
class LogicalDriveSpec;
class Progress;
class ProgressCollection;
class Ret;
class SafteConfig;
class SafteStatus;
class SectorCollection;
class SectorRange;
class VPDData;

/// Far more addresses or chunks than any controller takes, and few enough to fit in memory.
constexpr std::int32_t kMaxJavaListLength = 0x10000;

// From Java

/// Sets the five IDs that a TAddr has.
[[nodiscard]] bool JAddrtoCAddr(JNIEnv* env, jobject address, Addr* out);
[[nodiscard]] bool JAddrCollectiontoCAddrCollection(JNIEnv* env, jobject collection,
                                                    AddrCollection* out);
[[nodiscard]] bool JVectorChunkSpecsToCLogicalDriveSpec(JNIEnv* env, jobjectArray& chunks,
                                                        LogicalDriveSpec& spec);
/// As strncpy(): a text of `length` bytes or more leaves the buffer without a NUL.
[[nodiscard]] bool JStringToCString(JNIEnv* env, jstring text, char* buffer, int length);

// To Java

void CAddrtoJAddr(JNIEnv* env, const Addr* addr, jobject* target);
void CAddrCollectiontoJAddrCollection(JNIEnv* env, const AddrCollection* addresses, jobject target);
void CBuffertoJBuffer(JNIEnv* env, const Buffer* buffer, jobject target);
void CProgresstoJProgress(JNIEnv* env, const Progress* task, jobject target);
void CProgressToJTProgress2(JNIEnv* env, const Addr&, const Progress& task, jobject& target);
/// The first task on the controller of `addr`. If there is none, the target stays as it is.
void CProgressCollectionToSingleJTProgress(JNIEnv* env, const Addr& addr,
                                           const ProgressCollection& tasks, jobject& target);
void CSectorRangetoJSectorRange(JNIEnv* env, const SectorRange* range, jobject target);
void CSectorCollectiontoJSectorCollection(JNIEnv* env, const SectorCollection* ranges,
                                          jobject target);
void CVPDDatatoJVPDData(JNIEnv* env, const VPDData* data, jobject target);

/// Neither writes anything: Java reads an enclosure's state from the configuration document.
void CSafteConfigtoJSafteConfig(JNIEnv*, const SafteConfig*, jobject);
void CSafteStatustoJSafteStatus(JNIEnv*, const SafteStatus*, jobject);

/// Stores `text` in a String field. Each byte that is no part of a whole character in the VM's
/// modified UTF-8 becomes "?".
void setJavaStringBuffer(JNIEnv* env, jobject target, const char* field, const char* text);
/// Stores into the int field "value".
void setJavaInteger(JNIEnv* env, jobject target, int value);

// Results. The management application has a class for each controller family, which takes the words
// that the family uses. A function named after the class makes a new object, or answers null.

void CRettoJVelkRet(JNIEnv* env, const Ret* ret, jobject target);
void CRettoJHarlRet(JNIEnv* env, const Ret* ret, jobject target);
void CRettoJMebraRet(JNIEnv* env, Ret ret, jobject target);
void CRettoJTolvarRet(JNIEnv* env, const Ret* ret, jobject target);
void CRettoJUbriRet(JNIEnv* env, const Ret* ret, jobject target);
void CRettoJWexoRet(JNIEnv* env, const Ret* ret, jobject target);
void OsselRetToJRet(JNIEnv* env, const Ret* ret, jobject& target);
void UbriRetToJRet(JNIEnv* env, const Ret* ret, jobject& target);

jobject VelkRet(JNIEnv* env, const Ret* ret);
jobject HarlRet(JNIEnv* env, const Ret* ret);
jobject MebraRet(JNIEnv* env, const Ret* ret);
jobject OsselRet(JNIEnv* env, const Ret* ret);
jobject TolvarRet(JNIEnv* env, const Ret* ret);
jobject UbriRet(JNIEnv* env, const Ret* ret);
jobject WexoRet(JNIEnv* env, const Ret* ret);
