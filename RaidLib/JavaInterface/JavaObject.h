#pragma once

#include <jni.h>

#include <utility>

/// Owns a local reference, which may be null. A loop that keeps them would exhaust the VM's table.
template <typename Reference = jobject>
class LocalRef {
public:
    LocalRef(JNIEnv* env, Reference reference) : env_(env), reference_(reference) {}
    LocalRef(const LocalRef&) = delete;
    LocalRef& operator=(const LocalRef&) = delete;
    ~LocalRef() {
        if (reference_) env_->DeleteLocalRef(reference_);
    }

    Reference get() const { return reference_; }
    Reference release() { return std::exchange(reference_, nullptr); }

private:
    JNIEnv* env_;
    Reference reference_;
};

/// Reaches the members of a Java object by name. It does not own the reference.
///
/// A VM may die of a call on null or with an exception pending, and a failed lookup leaves one. So
/// once ok() is false, everything here does nothing and answers 0 or null: run a series of
/// accesses, then ask ok() before using what they gave.
class JavaObject {
public:
    JavaObject(JNIEnv* env, jobject object);

    /// A new object of the named class, or null with an exception pending.
    template <typename... Arguments>
    static LocalRef<> create(JNIEnv* env, const char* className, const char* signature,
                             Arguments... arguments);

    bool ok() const { return class_.get() && !env_->ExceptionCheck(); }

    jint getInt(const char* name) const;
    jlong getLong(const char* name) const;

    void setByte(const char* name, jbyte value) const;
    void setInt(const char* name, jint value) const;
    void setLong(const char* name, jlong value) const;
    void setObject(const char* name, const char* signature, jobject value) const;

    template <typename... Arguments>
    void callVoid(const char* name, const char* signature, Arguments... arguments) const {
        if (const jmethodID id = method(name, signature)) {
            env_->CallVoidMethod(object_, id, arguments...);
        }
    }

    jlong callLong(const char* name, const char* signature) const;

    template <typename... Arguments>
    LocalRef<> callObject(const char* name, const char* signature, Arguments... arguments) const {
        const jmethodID id = method(name, signature);
        return {env_, id ? env_->CallObjectMethod(object_, id, arguments...) : nullptr};
    }

private:
    jfieldID field(const char* name, const char* signature) const;
    jmethodID method(const char* name, const char* signature) const;

    JNIEnv* env_;
    jobject object_;
    LocalRef<jclass> class_;
};

template <typename... Arguments>
LocalRef<> JavaObject::create(JNIEnv* env, const char* className, const char* signature,
                              Arguments... arguments) {
    const LocalRef type(env, env->ExceptionCheck() ? nullptr : env->FindClass(className));
    const jmethodID id = type.get() ? env->GetMethodID(type.get(), "<init>", signature) : nullptr;
    return {env, id ? env->NewObject(type.get(), id, arguments...) : nullptr};
}
