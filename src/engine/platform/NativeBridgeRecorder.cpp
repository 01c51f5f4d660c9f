/*
 * Stands in for the platform's native side. A lookup logs the name and hands back a handle that
 * holds just a class name and a pointer to the recorder; a static call on that handle comes
 * straight back to Answer, which logs it, checks it against its signature and picks a reply.
 * Logging comes before each step that may throw, so a test can inspect a failed lookup or call
 * afterwards.
 */
#include "engine/platform/NativeBridgeRecorder.h"

namespace engine {

namespace {

class RecordedHandle : public NativeHandle {
public:
    RecordedHandle(std::shared_ptr<NativeBridgeRecorder> recorder, std::string className)
        : _recorder(std::move(recorder)), _className(std::move(className)) {}

    const std::string& ClassName() const override { return _className; }
    NativeValue CallStatic(const std::string& method, const std::string& signature,
                           const std::vector<NativeValue>& args) override {
        return _recorder->Answer(_className, method, signature, args);
    }

private:
    std::shared_ptr<NativeBridgeRecorder> _recorder;
    std::string _className;
};

} // namespace

std::shared_ptr<NativeHandle> NativeBridgeRecorder::FindClass(const std::string& className) {
    Lookups.push_back(className);
    if (FailingClasses.count(className)) {
        throw NativeError("class " + className + " not found");
    }
    // shared_from_this needs a shared_ptr that already owns the recorder; on a stack object it
    // throws std::bad_weak_ptr.
    return std::make_shared<RecordedHandle>(shared_from_this(), className);
}

std::shared_ptr<NativeHandle> NativeBridgeRecorder::CurrentActivity() {
    Lookups.push_back("<activity>");
    if (FailActivity) {
        throw NativeError("there is no current activity");
    }
    return std::make_shared<RecordedHandle>(shared_from_this(), ActivityClass);
}

NativeValue NativeBridgeRecorder::Answer(const std::string& className, const std::string& method,
                                         const std::string& signature, const std::vector<NativeValue>& args) {
    Calls.push_back({className, method, signature, args});
    // Checked ahead of FailingMethods, so a call meant to fail still has its signature compared
    // with its arguments.
    CheckJniSignature(signature, args);
    // Matched on the method name alone, whichever class the call went to.
    if (FailingMethods.count(method)) {
        throw NativeError(className + "." + method + " failed");
    }
    if (method == "isVideoLoaded") {
        return VideoLoaded;
    }
    if (method == "GetOnlineValue" && !args.empty()) {
        // get_if gives null when the first argument is not a string; the call then falls through
        // to the empty answer below.
        if (const auto* key = std::get_if<std::string>(&args[0])) {
            auto it = OnlineValues.find(*key);
            return it == OnlineValues.end() ? NativeValue{} : NativeValue{it->second};
        }
    }
    return {};
}

std::ostream& operator<<(std::ostream& out, const NativeBridgeRecorder::Call& call) {
    out << call.ClassName << "." << call.Method << " " << call.Signature << " [";
    for (size_t i = 0; i < call.Args.size(); ++i) {
        out << (i ? ", " : "") << DescribeNativeValue(call.Args[i]);
    }
    return out << "]";
}

} // namespace engine
