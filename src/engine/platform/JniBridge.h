#pragma once
// The native bridge of an Android build: static calls into Java classes through JNI, on the Java VM that the
// host application hands over. Java answers through the native method GridmillPlayer.SendMessage, which
// queues the answer on the world from whichever thread Java calls it.

#include "engine/platform/NativeBridge.h"

#include <jni.h>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class World;

class JniBridge : public NativeBridge, public std::enable_shared_from_this<JniBridge> {
public:
    // The engine's player class on the Java side. The host sets its static activity field; Java answers the
    // game through its native method SendMessage(String objectName, String methodName, String text).
    static constexpr const char* PlayerClass = "com.gridmill.engine.GridmillPlayer";
    static constexpr const char* ActivityField = "currentActivity";
    static constexpr const char* ActivityType = "Landroid/app/Activity;";

    // `env` is the calling thread's, on a thread that Java runs (the activity's, or a test's): only there
    // does JNI find the application's classes. The player class is found, its class loader kept for every
    // later lookup, and its native method bound to `world`, which must outlive the bridge. Raises
    // NativeError when any of that fails. Always make it with std::make_shared: its handles keep it alive.
    JniBridge(JNIEnv* env, World& world);
    ~JniBridge() override;
    JniBridge(const JniBridge&) = delete;
    JniBridge& operator=(const JniBridge&) = delete;

    // Loads the class of that full name, written as Java writes it (com.example.Sdk), through the
    // application's class loader, which works from any thread.
    std::shared_ptr<NativeHandle> FindClass(const std::string& className) override;
    // The activity in the player class's static field; static calls through it go to the activity's class.
    std::shared_ptr<NativeHandle> CurrentActivity() override;

    // A static call on `cls`, named `className` in errors: the method is looked up by name and signature,
    // the arguments are boxed, and a Java exception is cleared, logged and raised as NativeError.
    NativeValue CallStatic(jclass cls, const std::string& className, const std::string& method,
                           const std::string& signature, const std::vector<NativeValue>& args);
    // The calling thread's environment; a thread the VM does not know yet is attached until it ends.
    JNIEnv* Env() const;
    // Drops a global reference from any thread; never raises.
    void ReleaseGlobal(jobject ref) const noexcept;

private:
    jclass LoadClass(JNIEnv* env, const std::string& className) const;
    std::string NameOf(JNIEnv* env, jclass cls) const;
    std::shared_ptr<NativeHandle> MakeHandle(JNIEnv* env, std::string className, jclass cls, jobject object);
    std::vector<jvalue> Box(JNIEnv* env, const std::string& where, const std::string& signature,
                            const std::vector<NativeValue>& args) const;
    jobject BoxObject(JNIEnv* env, const std::string& where, const std::string& type,
                      const NativeValue& value) const;

    JavaVM* _vm = nullptr;
    jclass _player = nullptr;
    jobject _loader = nullptr;
    jmethodID _loadClass = nullptr;
    jmethodID _getName = nullptr;
};

} // namespace engine
