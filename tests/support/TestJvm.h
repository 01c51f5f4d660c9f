#pragma once
// One Java VM for the whole test process (a process can start only one), started on first use on the
// calling thread, with the Java stand-ins the build compiled on its class path and JNI's own checks on.

#include <jni.h>
#include <string>

namespace testing_support {

// The starting thread's environment, or null when the VM did not start.
inline JNIEnv* TestJvm() {
    static JNIEnv* env = [] {
        std::string classPath = std::string("-Djava.class.path=") + GRIDMILL_JVM_CLASSES;
        JavaVMOption options[] = {
            {const_cast<char*>(classPath.c_str()), nullptr},
            // HotSpot then stops on a misused JNI call instead of going on in undefined behaviour.
            {const_cast<char*>("-Xcheck:jni"), nullptr},
            // A small VM: the stand-ins need little, and the machine runs many tests at once.
            {const_cast<char*>("-Xmx64m"), nullptr},
            {const_cast<char*>("-XX:+UseSerialGC"), nullptr},
        };
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = static_cast<jint>(sizeof(options) / sizeof(options[0]));
        args.options = options;
        args.ignoreUnrecognized = JNI_FALSE;
        JavaVM* vm = nullptr;
        void* made = nullptr;
        return JNI_CreateJavaVM(&vm, &made, &args) == JNI_OK ? static_cast<JNIEnv*>(made) : nullptr;
    }();
    return env;
}

} // namespace testing_support
