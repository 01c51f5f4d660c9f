/*
 * Carries static calls from the engine into Java and brings Java's answers back to the world. A
 * lookup loads a class or reads the activity and wraps global references in a JniHandle; a call on
 * that handle returns to JniBridge::CallStatic, which checks the signature, boxes the arguments
 * and lets Invoke pick the JNI call by result type. Answers travel the other way, through
 * SendMessageFromJava and one process-wide sink under a mutex. The constructor needs a thread that
 * Java runs; after that, Env attaches whichever thread makes a call.
 */
#include "engine/platform/JniBridge.h"

#include "engine/core/World.h"
#include "engine/platform/JniSupport.h"

#include <algorithm>
#include <mutex>

namespace engine {

namespace {

constexpr const char* AnswerSignature = "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V";

// Where Java's answers go: the world of the bridge made last, while it lives.
struct AnswerSink {
    // Held while an answer is queued as well as while the fields change, so a bridge being
    // destroyed waits for an answer in progress and its world is not used after that.
    std::mutex mutex;
    World* world = nullptr;
    // Only compared, never followed: it tells a dying bridge whether the sink is still its own.
    const JniBridge* owner = nullptr;
};

AnswerSink& Answers() {
    // Never destroyed: a Java thread may still answer while the process exits.
    static auto* sink = new AnswerSink;
    return *sink;
}

// GridmillPlayer.SendMessage, called by Java on any of its threads. Nothing may unwind into the Java frames
// that called it, and an exception left for Java would end that thread, which on a phone ends the app; the
// log belongs to the main thread. So an answer that cannot be queued (the game is closing) is dropped.
void JNICALL SendMessageFromJava(JNIEnv* env, jclass, jstring objectName, jstring methodName, jstring text) {
    try {
        std::string object = FromJavaString(env, objectName);
        std::string method = FromJavaString(env, methodName);
        std::string argument = FromJavaString(env, text);
        AnswerSink& sink = Answers();
        std::lock_guard<std::mutex> lock(sink.mutex);
        if (sink.world) {
            sink.world->SendMessage(std::move(object), std::move(method), std::move(argument));
        }
    } catch (...) {
        return;
    }
}

std::string SlashName(std::string name) {
    std::replace(name.begin(), name.end(), '.', '/');
    return name;
}

// com/example/Sdk for the type code Lcom/example/Sdk;
std::string DottedName(const std::string& type) {
    std::string name = type.substr(1, type.size() - 2);
    std::replace(name.begin(), name.end(), '/', '.');
    return name;
}

// Android's jni.h declares the first parameter as JNIEnv**, the desktop JDK's as void**, so each
// needs its own call.
jint AttachThread(JavaVM* vm, JNIEnv** env) {
#ifdef __ANDROID__
    return vm->AttachCurrentThread(env, nullptr);
#else
    return vm->AttachCurrentThread(reinterpret_cast<void**>(env), nullptr);
#endif
}

// A thread that the bridge attached is detached as it ends, as the VM requires of every attached thread.
struct Attachment {
    JavaVM* vm = nullptr;
    ~Attachment() {
        if (vm) {
            vm->DetachCurrentThread();
        }
    }
};

class JniHandle : public NativeHandle {
public:
    JniHandle(std::shared_ptr<JniBridge> bridge, std::string className, jclass cls, jobject object)
        : _bridge(std::move(bridge)), _className(std::move(className)), _class(cls), _object(object) {}
    ~JniHandle() override {
        // _bridge is still held while this body runs, so the VM stays reachable even when this
        // handle is the bridge's last owner. _object is null for a class handle, which
        // ReleaseGlobal ignores.
        _bridge->ReleaseGlobal(_object);
        _bridge->ReleaseGlobal(_class);
    }
    JniHandle(const JniHandle&) = delete;
    JniHandle& operator=(const JniHandle&) = delete;

    const std::string& ClassName() const override { return _className; }
    NativeValue CallStatic(const std::string& method, const std::string& signature,
                           const std::vector<NativeValue>& args) override {
        return _bridge->CallStatic(_class, _className, method, signature, args);
    }
    // What is passed when the handle is an argument: the object, or for a class handle the class itself.
    jobject Value() const { return _object ? _object : _class; }

private:
    std::shared_ptr<JniBridge> _bridge;
    std::string _className;
    jclass _class;
    jobject _object;
};

// These are the result types that Invoke has a branch for. A type added here without one there
// would fall through to the string case and be cast to jstring.
bool CarriesResult(const std::string& type) {
    return type == "V" || type == "Z" || type == "I" || type == "Ljava/lang/String;";
}

NativeValue Invoke(JNIEnv* env, jclass cls, jmethodID id, const std::string& result, const jvalue* args,
                   const std::string& where) {
    if (result == "V") {
        env->CallStaticVoidMethodA(cls, id, args);
        RaisePendingJavaException(env, where);
        return {};
    }
    if (result == "Z") {
        jboolean answer = env->CallStaticBooleanMethodA(cls, id, args);
        RaisePendingJavaException(env, where);
        return answer != JNI_FALSE;
    }
    if (result == "I") {
        jint answer = env->CallStaticIntMethodA(cls, id, args);
        RaisePendingJavaException(env, where);
        return int32_t{answer};
    }
    // What is left is java.lang.String, as CallStatic has refused other types through
    // CarriesResult. A null string becomes an empty NativeValue, which CallStaticString hands on
    // as nullopt.
    auto answer = static_cast<jstring>(env->CallStaticObjectMethodA(cls, id, args));
    RaisePendingJavaException(env, where);
    return answer ? NativeValue{FromJavaString(env, answer)} : NativeValue{};
}

} // namespace

JniBridge::JniBridge(JNIEnv* env, World& world) {
    if (!env || env->GetJavaVM(&_vm) != JNI_OK) {
        throw NativeError("the host handed over no Java VM");
    }
    JniLocalFrame frame(env, 8);
    jclass loaderType = env->FindClass("java/lang/ClassLoader");
    RaisePendingJavaException(env, "java.lang.ClassLoader");
    _loadClass = env->GetMethodID(loaderType, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
    RaisePendingJavaException(env, "ClassLoader.loadClass");
    jclass classType = env->FindClass("java/lang/Class");
    RaisePendingJavaException(env, "java.lang.Class");
    _getName = env->GetMethodID(classType, "getName", "()Ljava/lang/String;");
    jmethodID getLoader = env->GetMethodID(classType, "getClassLoader", "()Ljava/lang/ClassLoader;");
    RaisePendingJavaException(env, "Class.getName and Class.getClassLoader");

    const std::string player = PlayerClass;
    // JNI's FindClass wants slashes, com/gridmill/engine/GridmillPlayer, while the loadClass call
    // in LoadClass takes the dotted form.
    jclass playerClass = env->FindClass(SlashName(player).c_str());
    RaisePendingJavaException(env, "the player class " + player);
    jobject loader = env->CallObjectMethod(playerClass, getLoader);
    RaisePendingJavaException(env, player + ".getClassLoader");
    if (!loader) {
        throw NativeError("the player class " + player + " has no class loader of the application");
    }
    JNINativeMethod answer{const_cast<char*>("SendMessage"), const_cast<char*>(AnswerSignature),
                           reinterpret_cast<void*>(&SendMessageFromJava)};
    env->RegisterNatives(playerClass, &answer, 1);
    RaisePendingJavaException(env, player + ".SendMessage");

    // The frame frees its local references when the constructor ends, so what is kept becomes
    // global. The method ids are not references and need no such step.
    _player = static_cast<jclass>(env->NewGlobalRef(playerClass));
    _loader = env->NewGlobalRef(loader);
    // Taking over the sink comes last, so a constructor that raised earlier leaves the previous
    // bridge's world receiving answers.
    AnswerSink& sink = Answers();
    std::lock_guard<std::mutex> lock(sink.mutex);
    sink.world = &world;
    sink.owner = this;
}

JniBridge::~JniBridge() {
    {
        // A newer bridge may have taken the sink. With A made first and B second, destroying A
        // finds B as owner and changes nothing; destroying B clears both fields, and later answers
        // are dropped.
        AnswerSink& sink = Answers();
        std::lock_guard<std::mutex> lock(sink.mutex);
        if (sink.owner == this) {
            sink.world = nullptr;
            sink.owner = nullptr;
        }
    }
    ReleaseGlobal(_loader);
    ReleaseGlobal(_player);
}

JNIEnv* JniBridge::Env() const {
    void* env = nullptr;
    jint state = _vm->GetEnv(&env, JNI_VERSION_1_6);
    if (state == JNI_OK) {
        return static_cast<JNIEnv*>(env);
    }
    if (state != JNI_EDETACHED) {
        throw NativeError("the Java VM offers no JNI 1.6 environment");
    }
    JNIEnv* attached = nullptr;
    if (AttachThread(_vm, &attached) != JNI_OK) {
        throw NativeError("this thread cannot be attached to the Java VM");
    }
    // Constructed only on a thread that gets this far, so a thread that was already attached is
    // not detached by the bridge. Later calls on this thread find JNI_OK above and return there.
    thread_local Attachment attachment;
    attachment.vm = _vm;
    return attached;
}

void JniBridge::ReleaseGlobal(jobject ref) const noexcept {
    if (!ref) {
        return;
    }
    try {
        Env()->DeleteGlobalRef(ref);
    } catch (const NativeError&) {
        return;
    }
}

std::shared_ptr<NativeHandle> JniBridge::FindClass(const std::string& className) {
    JNIEnv* env = Env();
    JniLocalFrame frame(env, 4);
    jclass cls = LoadClass(env, className);
    return MakeHandle(env, className, cls, nullptr);
}

std::shared_ptr<NativeHandle> JniBridge::CurrentActivity() {
    JNIEnv* env = Env();
    JniLocalFrame frame(env, 4);
    const std::string where = std::string(PlayerClass) + "." + ActivityField;
    // The field is read on each call, so a replaced activity is seen by the next call, while
    // handles given out earlier keep the old one.
    jfieldID field = env->GetStaticFieldID(_player, ActivityField, ActivityType);
    RaisePendingJavaException(env, where);
    jobject activity = env->GetStaticObjectField(_player, field);
    RaisePendingJavaException(env, where);
    if (!activity) {
        throw NativeError(where + " holds no activity");
    }
    // The runtime class is taken, not android.app.Activity, so static methods of the application's
    // own activity class can be reached.
    jclass cls = env->GetObjectClass(activity);
    return MakeHandle(env, NameOf(env, cls), cls, activity);
}

jclass JniBridge::LoadClass(JNIEnv* env, const std::string& className) const {
    jstring name = ToJavaString(env, className);
    jobject cls = env->CallObjectMethod(_loader, _loadClass, name);
    // DeleteLocalRef is one of the few JNI calls allowed while an exception is pending, so the
    // name can go before the check.
    env->DeleteLocalRef(name);
    RaisePendingJavaException(env, "class " + className);
    if (!cls) {
        throw NativeError("class " + className + " not found");
    }
    return static_cast<jclass>(cls);
}

std::string JniBridge::NameOf(JNIEnv* env, jclass cls) const {
    auto name = static_cast<jstring>(env->CallObjectMethod(cls, _getName));
    RaisePendingJavaException(env, "Class.getName");
    std::string text = FromJavaString(env, name);
    env->DeleteLocalRef(name);
    return text;
}

std::shared_ptr<NativeHandle> JniBridge::MakeHandle(JNIEnv* env, std::string className, jclass cls,
                                                    jobject object) {
    // The caller's local references die with its frame, so the handle gets global ones. When only
    // one of the two can be made, both go to ReleaseGlobal, which skips the null.
    auto globalClass = static_cast<jclass>(env->NewGlobalRef(cls));
    jobject globalObject = object ? env->NewGlobalRef(object) : nullptr;
    if (!globalClass || (object && !globalObject)) {
        ReleaseGlobal(globalClass);
        ReleaseGlobal(globalObject);
        throw NativeError("the Java VM has no room for a reference to " + className);
    }
    return std::make_shared<JniHandle>(shared_from_this(), std::move(className), globalClass, globalObject);
}

NativeValue JniBridge::CallStatic(jclass cls, const std::string& className, const std::string& method,
                                  const std::string& signature, const std::vector<NativeValue>& args) {
    const std::string where = className + "." + method + signature;
    // This check and the next need no VM, so a bad signature or an unsupported result is refused
    // before Java is touched, and Box can rely on parameters and arguments matching one to one.
    CheckJniSignature(signature, args);
    std::string result = JniResultType(signature);
    if (!CarriesResult(result)) {
        throw NativeError(where + ": the bridge carries no answer of type " + result);
    }
    JNIEnv* env = Env();
    // Room for two references per argument and four more: three arguments reserve 10. BoxObject
    // briefly holds two, the name and the declared class. The frame has to outlive Invoke, because
    // boxed strings are local references in it.
    JniLocalFrame frame(env, static_cast<jint>(args.size()) * 2 + 4);
    jmethodID id = env->GetStaticMethodID(cls, method.c_str(), signature.c_str());
    RaisePendingJavaException(env, where);
    std::vector<jvalue> values = Box(env, where, signature, args);
    return Invoke(env, cls, id, result, values.data(), where);
}

std::vector<jvalue> JniBridge::Box(JNIEnv* env, const std::string& where, const std::string& signature,
                                   const std::vector<NativeValue>& args) const {
    std::vector<std::string> types = JniParameterTypes(signature);
    // jvalue is a union, so each entry is filled through the member its type code names: for
    // (ZI)V, values[0].z and values[1].i. A null argument does not get here, as Fits refuses it.
    std::vector<jvalue> values(args.size());
    for (size_t i = 0; i < args.size(); ++i) {
        if (const bool* b = std::get_if<bool>(&args[i])) {
            values[i].z = *b ? JNI_TRUE : JNI_FALSE;
        } else if (const int32_t* n = std::get_if<int32_t>(&args[i])) {
            values[i].i = *n;
        } else if (const std::string* s = std::get_if<std::string>(&args[i])) {
            values[i].l = ToJavaString(env, *s);
        } else {
            values[i].l = BoxObject(env, where, types[i], args[i]);
        }
    }
    return values;
}

// JNI does not check the class of an object argument (a wrong one is undefined behaviour), so the bridge
// does.
jobject JniBridge::BoxObject(JNIEnv* env, const std::string& where, const std::string& type,
                             const NativeValue& value) const {
    const auto* handle = std::get_if<std::shared_ptr<NativeHandle>>(&value);
    const auto* object = handle ? dynamic_cast<const JniHandle*>(handle->get()) : nullptr;
    if (!object) {
        throw NativeError(where + ": " + DescribeNativeValue(value) + " is not an object of this Java VM");
    }
    jclass declared = LoadClass(env, DottedName(type));
    // IsInstanceOf accepts subclasses, so an activity handle passes for Landroid/content/Context;.
    // A class handle offers its java.lang.Class object, so a handle to com.example.Sdk fits
    // Ljava/lang/Class; but not Lcom/example/Sdk;.
    bool fits = env->IsInstanceOf(object->Value(), declared) != JNI_FALSE;
    env->DeleteLocalRef(declared);
    if (!fits) {
        throw NativeError(where + ": " + DescribeNativeValue(value) + " is not a " + DottedName(type));
    }
    // This is the handle's own global reference, not a new one; the handle in the argument list
    // keeps it valid during the call.
    return object->Value();
}

} // namespace engine
