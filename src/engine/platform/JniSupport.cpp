/*
 * Gives the bridge its exception check, its reference frames and its string copies.
 * RaisePendingJavaException turns a Java exception into a logged NativeError, which unwinds the
 * C++ callers and so ends their JniLocalFrame objects, freeing the references. Text goes through
 * the JavaText conversions in both directions, as UTF-16 units with an explicit length.
 */
#include "engine/platform/JniSupport.h"

#include "engine/core/Log.h"
#include "engine/platform/JavaText.h"
#include "engine/platform/NativeBridge.h"

#include <limits>

namespace engine {

namespace {

// Calls toString in Java, so the caller must have cleared the pending exception first. If toString
// throws in turn, that exception is cleared and a fixed text returned, so none is left pending.
std::string DescribeThrowable(JNIEnv* env, jthrowable thrown) {
    const std::string unknown = "a Java exception that cannot describe itself";
    jclass type = env->GetObjectClass(thrown);
    jmethodID toString = env->GetMethodID(type, "toString", "()Ljava/lang/String;");
    env->DeleteLocalRef(type);
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        return unknown;
    }
    auto text = static_cast<jstring>(env->CallObjectMethod(thrown, toString));
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        return unknown;
    }
    std::string described = text ? FromJavaString(env, text) : unknown;
    env->DeleteLocalRef(text);
    return described;
}

} // namespace

JniLocalFrame::JniLocalFrame(JNIEnv* env, jint capacity) : _env(env) {
    // When this fails the constructor throws, so the destructor does not run and no frame is
    // popped that was never pushed.
    if (env->PushLocalFrame(capacity) != 0) {
        RaisePendingJavaException(env, "making room for JNI local references");
        throw NativeError("no room for JNI local references");
    }
}

JniLocalFrame::~JniLocalFrame() {
    _env->PopLocalFrame(nullptr);
}

void RaisePendingJavaException(JNIEnv* env, const std::string& where) {
    if (!env->ExceptionCheck()) {
        return;
    }
    jthrowable thrown = env->ExceptionOccurred();
    env->ExceptionClear();
    std::string message = where + ": " + DescribeThrowable(env, thrown);
    env->DeleteLocalRef(thrown);
    Log::Error("Java: " + message);
    throw NativeError(message);
}

jstring ToJavaString(JNIEnv* env, const std::string& text) {
    std::u16string units = Utf8ToUtf16(text);
    // The limit counts UTF-16 units, not bytes: é is two bytes but one unit.
    if (units.size() > static_cast<size_t>(std::numeric_limits<jsize>::max())) {
        throw NativeError("a text of " + std::to_string(text.size()) + " bytes is too long for Java");
    }
    jstring made =
        env->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
    RaisePendingJavaException(env, "making a Java string");
    if (!made) {
        throw NativeError("the Java VM made no string");
    }
    return made;
}

std::string FromJavaString(JNIEnv* env, jstring text) {
    if (!text) {
        return {};
    }
    jsize length = env->GetStringLength(text);
    std::u16string units(static_cast<size_t>(length), u'\0');
    env->GetStringRegion(text, 0, length, reinterpret_cast<jchar*>(units.data()));
    return Utf16ToUtf8(units);
}

} // namespace engine
