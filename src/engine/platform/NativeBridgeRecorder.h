#pragma once
// A native bridge for tests: it records every lookup and static call, answers "isVideoLoaded" and
// "GetOnlineValue" from its settings, and can be told to fail a lookup or a call.

#include "engine/platform/NativeBridge.h"

#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace engine {

class NativeBridgeRecorder : public NativeBridge, public std::enable_shared_from_this<NativeBridgeRecorder> {
public:
    // One static call as it reached the native side.
    struct Call {
        std::string ClassName;
        std::string Method;
        std::string Signature;
        std::vector<NativeValue> Args;
        bool operator==(const Call&) const = default;
    };

    // Every static call, in order; calls made to fail are recorded too.
    std::vector<Call> Calls;
    // Every lookup, in order: class names, and "<activity>" for the activity.
    std::vector<std::string> Lookups;

    // The answer of "isVideoLoaded".
    bool VideoLoaded = true;
    // The answers of "GetOnlineValue" by key; any other key answers null.
    std::map<std::string, std::string> OnlineValues;
    // The class of the activity that CurrentActivity hands out.
    std::string ActivityClass = "com.gridmill.host.GameActivity";

    // Lookups of these class names raise NativeError.
    std::set<std::string> FailingClasses;
    // CurrentActivity raises NativeError.
    bool FailActivity = false;
    // Calls of these methods are recorded and then raise NativeError.
    std::set<std::string> FailingMethods;

    // Always make it with std::make_shared: the handles it gives out keep it alive.
    std::shared_ptr<NativeHandle> FindClass(const std::string& className) override;
    std::shared_ptr<NativeHandle> CurrentActivity() override;

    // The native side of a call through one of its handles.
    NativeValue Answer(const std::string& className, const std::string& method, const std::string& signature,
                       const std::vector<NativeValue>& args);
};

// Readable form for test failures: com.x.Sdk.ShowInterstitial (Ljava/lang/String;)V ["finish"]
std::ostream& operator<<(std::ostream& out, const NativeBridgeRecorder::Call& call);

} // namespace engine
