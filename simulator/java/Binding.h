#pragma once

// Turns a C++ lambda into a native method. Its JNI signature and the conversions of its arguments
// follow from the lambda's types.

#include <jni.h>

#include <cstdint>
#include <exception>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "simulator/Simulator.h"

namespace sim::java {

/// How a C++ type looks in Java: its JNI `Type`, its signature(), and from() and to().
template <typename T>
struct Java;

template <typename T, typename JniType, char kSignature>
struct Primitive {
    using Type = JniType;
    static std::string signature() { return {kSignature}; }
    static T from(JNIEnv*, Type value) { return static_cast<T>(value); }
    static Type to(JNIEnv*, T value) { return static_cast<Type>(value); }
};

template <>
struct Java<bool> : Primitive<bool, jboolean, 'Z'> {};
template <>
struct Java<int> : Primitive<int, jint, 'I'> {};
template <>
struct Java<std::int64_t> : Primitive<std::int64_t, jlong, 'J'> {};
template <typename Enum>
requires std::is_enum_v<Enum>
struct Java<Enum> : Primitive<Enum, jint, 'I'> {
};

template <>
struct Java<void> {
    using Type = void;
    static std::string signature() { return "V"; }
};

/// The first parameter of a static method.
struct Static {};

template <>
struct Java<Static> {
    using Type = jclass;
    static Static from(JNIEnv*, jclass) { return {}; }
};

template <>
struct Java<std::string> {
    using Type = jstring;
    static std::string signature() { return "Ljava/lang/String;"; }
    static jstring to(JNIEnv* env, const std::string& text) {
        return env->NewStringUTF(text.c_str());
    }
    static std::string from(JNIEnv* env, jstring text) {
        const char* characters = env->GetStringUTFChars(text, nullptr);
        const std::string copy = characters;
        env->ReleaseStringUTFChars(text, characters);
        return copy;
    }
};

template <>
struct Java<Bytes> {
    using Type = jbyteArray;
    static std::string signature() { return "[B"; }
    static Bytes from(JNIEnv* env, jbyteArray array) {
        Bytes bytes(env->GetArrayLength(array));
        env->GetByteArrayRegion(array, 0, bytes.size(), reinterpret_cast<jbyte*>(bytes.data()));
        return bytes;
    }
    static jbyteArray to(JNIEnv* env, const Bytes& bytes) {
        const jbyteArray array = env->NewByteArray(bytes.size());
        env->SetByteArrayRegion(array, 0, bytes.size(),
                                reinterpret_cast<const jbyte*>(bytes.data()));
        return array;
    }
};

/// The Java class, a subclass of sim.Handle, that stands for a class of the simulator.
template <typename T>
constexpr const char* kClassOf = nullptr;

template <typename T>
struct Java<T*> {
    using Type = jobject;
    static std::string signature() { return std::string("L") + kClassOf<T> + ";"; }
    static T* from(JNIEnv* env, jobject handle) {
        return handle ? reinterpret_cast<T*>(env->GetLongField(handle, addressField(env)))
                      : nullptr;
    }
    static jobject to(JNIEnv* env, T* object) {
        if (!object) return nullptr;
        const jclass type = env->FindClass(kClassOf<T>);
        const jobject handle = env->AllocObject(type);
        env->DeleteLocalRef(type);
        env->SetLongField(handle, addressField(env), reinterpret_cast<std::uintptr_t>(object));
        return handle;
    }

private:
    static jfieldID addressField(JNIEnv* env) {
        static const jfieldID field = env->GetFieldID(env->FindClass("sim/Handle"), "address", "J");
        return field;
    }
};

template <typename T>
struct Java<T&> : Java<T*> {
    static T& from(JNIEnv* env, jobject handle) {
        if (!handle) throw std::invalid_argument("null");
        return *Java<T*>::from(env, handle);
    }
};

template <typename T>
struct Java<std::vector<T*>> {
    using Type = jobjectArray;
    static std::string signature() { return '[' + Java<T*>::signature(); }
    static std::vector<T*> from(JNIEnv* env, jobjectArray array) {
        std::vector<T*> objects(env->GetArrayLength(array));
        for (std::size_t i = 0; i < objects.size(); ++i) {
            const jobject handle = env->GetObjectArrayElement(array, i);
            objects[i] = Java<T*>::from(env, handle);
            env->DeleteLocalRef(handle);
        }
        return objects;
    }
    static jobjectArray to(JNIEnv* env, const std::vector<T*>& objects) {
        const jobjectArray array =
            env->NewObjectArray(objects.size(), env->FindClass(kClassOf<T>), nullptr);
        for (std::size_t i = 0; i < objects.size(); ++i) {
            const jobject handle = Java<T*>::to(env, objects[i]);
            env->SetObjectArrayElement(array, i, handle);
            env->DeleteLocalRef(handle);
        }
        return array;
    }
};

/// A native method: its name, and a lambda without captures whose first parameter is the object, or
/// Static. What the lambda throws becomes an IllegalStateException.
class Method {
public:
    template <typename Lambda>
    Method(const char* name, Lambda) : name_(name) {
        describe(&Lambda::operator());
    }

    /// If the class declares no such method, an exception is pending afterwards.
    void bindTo(JNIEnv* env, jclass type) const {
        const JNINativeMethod entry{const_cast<char*>(name_), const_cast<char*>(signature_.c_str()),
                                    function_};
        env->RegisterNatives(type, &entry, 1);
    }

private:
    template <typename Lambda, typename Result, typename Self, typename... Parameters>
    void describe(Result (Lambda::*)(Self, Parameters...) const) {
        signature_ = (std::string("(") + ... + Java<Parameters>::signature()) + ")" +
                     Java<Result>::signature();
        function_ = reinterpret_cast<void*>(&call<Lambda, Result, Self, Parameters...>);
    }

    template <typename Lambda, typename Result, typename... Parameters>
    static typename Java<Result>::Type call(JNIEnv* env,
                                            typename Java<Parameters>::Type... values) {
        try {
            const auto locked = lock();
            const auto run = [&] { return Lambda()(Java<Parameters>::from(env, values)...); };
            if constexpr (std::is_void_v<Result>) {
                return run();
            } else {
                return Java<Result>::to(env, run());
            }
        } catch (const std::exception& error) {
            env->ThrowNew(env->FindClass("java/lang/IllegalStateException"), error.what());
            return typename Java<Result>::Type();
        }
    }

    const char* name_;
    std::string signature_;
    void* function_ = nullptr;
};

inline void bind(JNIEnv* env, const char* className, std::initializer_list<Method> methods) {
    if (env->ExceptionCheck()) return;
    const jclass type = env->FindClass(className);
    for (const Method& method : methods) {
        if (!env->ExceptionCheck()) method.bindTo(env, type);
    }
}

}  // namespace sim::java
