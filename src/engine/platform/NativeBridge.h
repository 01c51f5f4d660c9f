#pragma once
// Static calls into the phone's native SDK by class and method name, with boxed arguments and their JNI type
// signatures. The SDK answers later through World::SendMessage, by object and method name.

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace engine {

class NativeHandle;

// A boxed value crossing the bridge: nothing (a void result or a null reference), a boolean, an int, a
// string, or an object on the native side (the activity that a device utility is asked about).
using NativeValue = std::variant<std::monostate, bool, int32_t, std::string, std::shared_ptr<NativeHandle>>;

// Readable form of a boxed value: null, true, 3, "text", <com.example.Activity>.
std::string DescribeNativeValue(const NativeValue& value);

// A lookup that found nothing, or a call the native side refused or failed in.
class NativeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The parameter part of the JNI signature that these arguments need, e.g. "(Ljava/lang/String;I)"; an object
// stands for its own class.
std::string JniParameters(const std::vector<NativeValue>& args);
// The parameter types of a well-formed signature, one code each: "(Ljava/lang/String;I)V" gives
// "Ljava/lang/String;" and "I". Raises NativeError for a malformed one.
std::vector<std::string> JniParameterTypes(const std::string& signature);
// The result type of a well-formed signature: "V" for "(I)V". Raises NativeError for a malformed one.
std::string JniResultType(const std::string& signature);
// Raises NativeError unless `signature` is well formed and every argument fits its parameter: a boolean Z,
// an int I, a string java.lang.String, an object any other class type (the native side checks the class).
void CheckJniSignature(const std::string& signature, const std::vector<NativeValue>& args);

// A class, or an object whose class receives the static calls, on the native side.
class NativeHandle {
public:
    virtual ~NativeHandle() = default;
    // The class that receives the static calls.
    virtual const std::string& ClassName() const = 0;
    // Calls a static method; raises NativeError when there is no such method or the call fails.
    virtual NativeValue CallStatic(const std::string& method, const std::string& signature,
                                   const std::vector<NativeValue>& args) = 0;

    // The same for a method returning void.
    void CallStaticVoid(const std::string& method, const std::string& signature,
                        const std::vector<NativeValue>& args = {});
    // The same for a method returning a boolean; any other answer is a NativeError.
    bool CallStaticBool(const std::string& method, const std::string& signature,
                        const std::vector<NativeValue>& args = {});
    // The same for a method returning a string, which may be null.
    std::optional<std::string> CallStaticString(const std::string& method, const std::string& signature,
                                                const std::vector<NativeValue>& args = {});
};

// Reaches the native side: finds classes and the host application's activity.
class NativeBridge {
public:
    virtual ~NativeBridge() = default;
    // A handle to the class of that full name; raises NativeError when there is none. Never null.
    virtual std::shared_ptr<NativeHandle> FindClass(const std::string& className) = 0;
    // The host application's current activity object; raises NativeError when there is none. Never null.
    virtual std::shared_ptr<NativeHandle> CurrentActivity() = 0;

    // The installed bridge; a NoNativeBridge until something else is installed.
    static std::shared_ptr<NativeBridge> Current();
    // Installs `bridge` for every later lookup; null puts a NoNativeBridge back.
    static void Install(std::shared_ptr<NativeBridge> bridge);
};

// A build without a native SDK: every lookup raises NativeError.
class NoNativeBridge : public NativeBridge {
public:
    std::shared_ptr<NativeHandle> FindClass(const std::string& className) override;
    std::shared_ptr<NativeHandle> CurrentActivity() override;
};

} // namespace engine
