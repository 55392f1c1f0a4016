/*
 * Each access looks its member up by name and signature, then uses the ID if there is one. The
 * lookups, field() and method(), are where ok() is tested, so the accessors need only check for a
 * null ID.
 */
#include "RaidLib/JavaInterface/JavaObject.h"

// GetObjectClass() must not run on null or with an exception pending. The class then stays null,
// and ok() false for the object's whole life, even if the exception is cleared later.
JavaObject::JavaObject(JNIEnv* env, jobject object)
    : env_(env),
      object_(object),
      class_(env, !env->ExceptionCheck() && object ? env->GetObjectClass(object) : nullptr) {}

jint JavaObject::getInt(const char* name) const {
    const jfieldID id = field(name, "I");
    return id ? env_->GetIntField(object_, id) : 0;
}

jlong JavaObject::getLong(const char* name) const {
    const jfieldID id = field(name, "J");
    return id ? env_->GetLongField(object_, id) : 0;
}

void JavaObject::setByte(const char* name, jbyte value) const {
    if (const jfieldID id = field(name, "B")) env_->SetByteField(object_, id, value);
}

void JavaObject::setInt(const char* name, jint value) const {
    if (const jfieldID id = field(name, "I")) env_->SetIntField(object_, id, value);
}

void JavaObject::setLong(const char* name, jlong value) const {
    if (const jfieldID id = field(name, "J")) env_->SetLongField(object_, id, value);
}

void JavaObject::setObject(const char* name, const char* signature, jobject value) const {
    if (const jfieldID id = field(name, signature)) env_->SetObjectField(object_, id, value);
}

jlong JavaObject::callLong(const char* name, const char* signature) const {
    const jmethodID id = method(name, signature);
    // A 0 may be the method's real answer, so ask ok() to tell it from a failure.
    return id ? env_->CallLongMethod(object_, id) : 0;
}

jfieldID JavaObject::field(const char* name, const char* signature) const {
    return ok() ? env_->GetFieldID(class_.get(), name, signature) : nullptr;
}

jmethodID JavaObject::method(const char* name, const char* signature) const {
    return ok() ? env_->GetMethodID(class_.get(), name, signature) : nullptr;
}
