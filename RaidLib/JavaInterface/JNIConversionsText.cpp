// The conversions of texts.

#include <cstring>
#include <memory>
#include <new>

#include "RaidLib/JavaInterface/JNIConversions.h"
#include "RaidLib/JavaInterface/JavaObject.h"

namespace {

struct ByteRange {
    unsigned char low, high;
};

/// One shape that a character beyond ASCII has in the VM's modified UTF-8.
struct Sequence {
    std::size_t length;
    ByteRange bytes[6];

    /// Stops at the first byte that does not fit, and so at the text's NUL.
    bool begins(const char* text) const {
        for (std::size_t i = 0; i < length; ++i) {
            const unsigned char byte = text[i];
            if (byte < bytes[i].low || byte > bytes[i].high) return false;
        }
        return true;
    }
};

constexpr unsigned char kLastAscii = 0x7F;
constexpr ByteRange kTail{0x80, 0xBF};
constexpr ByteRange kSurrogateLead{0xED, 0xED};

// The VM would also take an encoded NUL, U+FFFE, U+FFFF, or half a surrogate pair as a cut name
// leaves it. Each would make an XML parser reject the whole document.
constexpr Sequence kSequences[] = {
    {2, {{0xC2, 0xDF}, kTail}},
    {3, {{0xE0, 0xE0}, {0xA0, 0xBF}, kTail}},
    {3, {{0xE1, 0xEC}, kTail, kTail}},
    {3, {kSurrogateLead, {0x80, 0x9F}, kTail}},
    {3, {{0xEE, 0xEE}, kTail, kTail}},
    {3, {{0xEF, 0xEF}, {0x80, 0xBE}, kTail}},
    {3, {{0xEF, 0xEF}, {0xBF, 0xBF}, {0x80, 0xBD}}},
    {6, {kSurrogateLead, {0xA0, 0xAF}, kTail, kSurrogateLead, {0xB0, 0xBF}, kTail}},
};

/// The bytes of the character that `text` begins with; 0 if it begins with none.
std::size_t characterLength(const char* text) {
    if (static_cast<unsigned char>(*text) <= kLastAscii) return 1;
    for (const Sequence& sequence : kSequences) {
        if (sequence.begins(text)) return sequence.length;
    }
    return 0;
}

void replaceInvalidBytes(char* text) {
    while (*text) {
        const std::size_t length = characterLength(text);
        if (length == 0) *text = '?';
        text += length;
    }
}

/// Null with an exception pending when there is no memory for it.
jstring newString(JNIEnv* env, const char* text) {
    const std::size_t size = std::strlen(text) + 1;
    const std::unique_ptr<char[]> copy(new (std::nothrow) char[size]);
    if (!copy) {
        const LocalRef error(env, env->FindClass("java/lang/OutOfMemoryError"));
        if (error.get()) env->ThrowNew(error.get(), nullptr);
        return nullptr;
    }
    std::memcpy(copy.get(), text, size);
    replaceInvalidBytes(copy.get());
    return env->NewStringUTF(copy.get());
}

}  // namespace

bool JStringToCString(JNIEnv* env, jstring text, char* buffer, int length) {
    if (env->ExceptionCheck() || !text || length < 0) return false;
    const char* characters = env->GetStringUTFChars(text, nullptr);
    if (!characters) return false;
    std::strncpy(buffer, characters, length);
    env->ReleaseStringUTFChars(text, characters);
    return true;
}

void setJavaStringBuffer(JNIEnv* env, jobject target, const char* field, const char* text) {
    const JavaObject out(env, target);
    if (!out.ok()) return;
    const LocalRef string(env, newString(env, text ? text : ""));
    out.setObject(field, "Ljava/lang/String;", string.get());
}
