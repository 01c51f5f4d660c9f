#pragma once
// The small pieces every JNI call of the bridge needs: local references freed in one go, Java exceptions
// turned into NativeError, and text converted both ways.

#include <jni.h>
#include <string>

namespace engine {

// Every local reference made while it lives is freed when it ends. Calls from the game's own thread never
// return to Java, so nothing else would free them.
class JniLocalFrame {
public:
    JniLocalFrame(JNIEnv* env, jint capacity);
    ~JniLocalFrame();
    JniLocalFrame(const JniLocalFrame&) = delete;
    JniLocalFrame& operator=(const JniLocalFrame&) = delete;

private:
    JNIEnv* _env;
};

// When a Java exception is pending: clears it, logs it and raises NativeError naming `where` and the
// exception. JNI must not be called with an exception pending, so every call that can throw is followed by
// this.
void RaisePendingJavaException(JNIEnv* env, const std::string& where);

// A new local Java string; raises NativeError when the VM cannot make it.
jstring ToJavaString(JNIEnv* env, const std::string& text);
// The text of a Java string; empty for null.
std::string FromJavaString(JNIEnv* env, jstring text);

} // namespace engine
