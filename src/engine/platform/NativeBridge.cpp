#include "engine/platform/NativeBridge.h"

namespace engine {

namespace {

std::shared_ptr<NativeBridge>& Installed() {
    static std::shared_ptr<NativeBridge> bridge = std::make_shared<NoNativeBridge>();
    return bridge;
}

struct TypeCode {
    std::string operator()(std::monostate) const { return "V"; }
    std::string operator()(bool) const { return "Z"; }
    std::string operator()(int32_t) const { return "I"; }
    std::string operator()(const std::string&) const { return "Ljava/lang/String;"; }
};

// The length of the one JNI type code that starts at `at`, or 0 when none does.
size_t TypeCodeLength(const std::string& s, size_t at) {
    if (at >= s.size()) {
        return 0;
    }
    switch (s[at]) {
    case 'Z':
    case 'B':
    case 'C':
    case 'S':
    case 'I':
    case 'J':
    case 'F':
    case 'D':
    case 'V':
        return 1;
    case 'L': {
        size_t end = s.find(';', at);
        return end == std::string::npos || end == at + 1 ? 0 : end - at + 1;
    }
    case '[': {
        size_t inner = TypeCodeLength(s, at + 1);
        return inner == 0 ? 0 : inner + 1;
    }
    default:
        return 0;
    }
}

} // namespace

std::string DescribeNativeValue(const NativeValue& value) {
    struct Describe {
        std::string operator()(std::monostate) const { return "null"; }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(int32_t i) const { return std::to_string(i); }
        std::string operator()(const std::string& s) const { return "\"" + s + "\""; }
    };
    return std::visit(Describe{}, value);
}

std::string JniParameters(const std::vector<NativeValue>& args) {
    std::string out = "(";
    for (const NativeValue& a : args) {
        out += std::visit(TypeCode{}, a);
    }
    return out + ")";
}

void CheckJniSignature(const std::string& signature, const std::vector<NativeValue>& args) {
    std::string parameters = JniParameters(args);
    bool matches = signature.rfind(parameters, 0) == 0;
    size_t result = TypeCodeLength(signature, parameters.size());
    if (!matches || result == 0 || parameters.size() + result != signature.size()) {
        throw NativeError("signature " + signature + " does not fit the arguments " + parameters);
    }
}

void NativeHandle::CallStaticVoid(const std::string& method, const std::string& signature,
                                  const std::vector<NativeValue>& args) {
    CallStatic(method, signature, args);
}

bool NativeHandle::CallStaticBool(const std::string& method, const std::string& signature,
                                  const std::vector<NativeValue>& args) {
    NativeValue answer = CallStatic(method, signature, args);
    if (const bool* b = std::get_if<bool>(&answer)) {
        return *b;
    }
    throw NativeError(method + " answered " + DescribeNativeValue(answer) + ", not a boolean");
}

std::optional<std::string> NativeHandle::CallStaticString(const std::string& method,
                                                          const std::string& signature,
                                                          const std::vector<NativeValue>& args) {
    NativeValue answer = CallStatic(method, signature, args);
    if (const std::string* s = std::get_if<std::string>(&answer)) {
        return *s;
    }
    if (std::holds_alternative<std::monostate>(answer)) {
        return std::nullopt;
    }
    throw NativeError(method + " answered " + DescribeNativeValue(answer) + ", not a string");
}

std::shared_ptr<NativeBridge> NativeBridge::Current() {
    return Installed();
}

void NativeBridge::Install(std::shared_ptr<NativeBridge> bridge) {
    Installed() = bridge ? std::move(bridge) : std::make_shared<NoNativeBridge>();
}

std::shared_ptr<NativeHandle> NoNativeBridge::FindClass(const std::string& className) {
    throw NativeError("no native SDK in this build: class " + className + " not found");
}

std::shared_ptr<NativeHandle> NoNativeBridge::CurrentActivity() {
    throw NativeError("no native SDK in this build: there is no activity");
}

} // namespace engine
