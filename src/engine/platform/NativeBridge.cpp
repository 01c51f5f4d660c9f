/*
 * Checks and describes boxed values against JNI signatures, and holds the installed bridge.
 * Nothing here touches a Java VM: signatures are parsed as plain text, so a call can be refused
 * before it reaches Java. The typed calls of NativeHandle go through the virtual CallStatic, and
 * those that return a value then test which alternative came back. Until Install is given a
 * bridge, lookups go to NoNativeBridge, which raises.
 */
#include "engine/platform/NativeBridge.h"

#include <algorithm>

namespace engine {

namespace {

// Created at first use and not null afterwards, as Install replaces null with a NoNativeBridge;
// callers can use Current without a check.
std::shared_ptr<NativeBridge>& Installed() {
    static std::shared_ptr<NativeBridge> bridge = std::make_shared<NoNativeBridge>();
    return bridge;
}

constexpr const char* StringType = "Ljava/lang/String;";

struct TypeCode {
    std::string operator()(std::monostate) const { return "V"; }
    std::string operator()(bool) const { return "Z"; }
    std::string operator()(int32_t) const { return "I"; }
    std::string operator()(const std::string&) const { return StringType; }
    std::string operator()(const std::shared_ptr<NativeHandle>& object) const {
        // A null handle has no class to name, so it is written as java.lang.Object. A handle to
        // com.example.Sdk gives Lcom/example/Sdk;.
        std::string name = object ? object->ClassName() : "java.lang.Object";
        std::replace(name.begin(), name.end(), '.', '/');
        return "L" + name + ";";
    }
};

// Whether a boxed argument may be passed where `type` is declared.
struct Fits {
    const std::string& type;
    bool operator()(std::monostate) const { return false; }
    bool operator()(bool) const { return type == "Z"; }
    bool operator()(int32_t) const { return type == "I"; }
    bool operator()(const std::string&) const { return type == StringType; }
    bool operator()(const std::shared_ptr<NativeHandle>& object) const {
        // front() is valid because Parse stores no empty code. An array type starts with '[' and
        // so takes no object, and a handle is not accepted as a string.
        return object && type.front() == 'L' && type != StringType;
    }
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
        // For "LA;" at 0, end is 2 and the length 3. "L;" has no name and a missing ';' leaves no
        // end, so both give 0.
        return end == std::string::npos || end == at + 1 ? 0 : end - at + 1;
    }
    case '[': {
        size_t inner = TypeCodeLength(s, at + 1);
        // An array adds one to its element's length: "[[I" gives 1, 2, then 3. V is a code by
        // itself but not an element, so "[V" gives 0.
        return inner == 0 || s[at + 1] == 'V' ? 0 : inner + 1;
    }
    default:
        return 0;
    }
}

struct ParsedSignature {
    std::vector<std::string> parameters;
    std::string result;
};

// Walks the codes one by one. For "(Ljava/lang/String;I)V", at goes 1, 19, 20, where ')' ends the
// loop, and the result is read at 21.
ParsedSignature Parse(const std::string& signature) {
    auto malformed = [&] { return NativeError("malformed JNI signature " + signature); };
    if (signature.empty() || signature[0] != '(') {
        throw malformed();
    }
    ParsedSignature parsed;
    size_t at = 1;
    while (at < signature.size() && signature[at] != ')') {
        size_t length = TypeCodeLength(signature, at);
        if (length == 0 || signature[at] == 'V') {
            throw malformed();
        }
        parsed.parameters.push_back(signature.substr(at, length));
        at += length;
    }
    size_t result = TypeCodeLength(signature, at + 1);
    // A missing ')' leaves at equal to the size. The last test refuses trailing text: in "(I)VV"
    // at is 2, and 2 + 1 + 1 is 4, not 5.
    if (at >= signature.size() || result == 0 || at + 1 + result != signature.size()) {
        throw malformed();
    }
    parsed.result = signature.substr(at + 1);
    return parsed;
}

} // namespace

std::string DescribeNativeValue(const NativeValue& value) {
    struct Describe {
        std::string operator()(std::monostate) const { return "null"; }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(int32_t i) const { return std::to_string(i); }
        std::string operator()(const std::string& s) const { return "\"" + s + "\""; }
        std::string operator()(const std::shared_ptr<NativeHandle>& object) const {
            return object ? "<" + object->ClassName() + ">" : "null";
        }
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

std::vector<std::string> JniParameterTypes(const std::string& signature) {
    return Parse(signature).parameters;
}

std::string JniResultType(const std::string& signature) {
    return Parse(signature).result;
}

void CheckJniSignature(const std::string& signature, const std::vector<NativeValue>& args) {
    auto mismatch = [&] {
        return NativeError("signature " + signature + " does not fit the arguments " + JniParameters(args));
    };
    std::vector<std::string> parameters;
    try {
        parameters = JniParameterTypes(signature);
    } catch (const NativeError&) {
        // Raised again as a mismatch, so the message also shows the parameters that the arguments
        // need.
        throw mismatch();
    }
    if (parameters.size() != args.size()) {
        throw mismatch();
    }
    for (size_t i = 0; i < args.size(); ++i) {
        if (!std::visit(Fits{parameters[i]}, args[i])) {
            throw mismatch();
        }
    }
}

void NativeHandle::CallStaticVoid(const std::string& method, const std::string& signature,
                                  const std::vector<NativeValue>& args) {
    // The answer is dropped whatever it is, so this method does not object to a signature with
    // another result type.
    CallStatic(method, signature, args);
}

bool NativeHandle::CallStaticBool(const std::string& method, const std::string& signature,
                                  const std::vector<NativeValue>& args) {
    NativeValue answer = CallStatic(method, signature, args);
    // There is no conversion: an int 1 is not taken as true, and a void method's empty answer
    // raises as well.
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
    // A null string and a void method's answer are both empty, so either comes back as nullopt.
    if (std::holds_alternative<std::monostate>(answer)) {
        return std::nullopt;
    }
    throw NativeError(method + " answered " + DescribeNativeValue(answer) + ", not a string");
}

std::shared_ptr<NativeBridge> NativeBridge::Current() {
    // Returns a shared copy, so the caller's bridge stays alive if Install replaces it meanwhile.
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
