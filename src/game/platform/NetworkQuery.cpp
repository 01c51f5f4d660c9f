#include "game/platform/NetworkQuery.h"

#include "engine/core/Log.h"
#include "engine/platform/NativeBridge.h"
#include "engine/platform/NetworkStatus.h"

namespace game {

namespace {

constexpr const char* DeviceUtilityClass = "com.gridmill.engine.DeviceUtility";
constexpr const char* AvailabilityMethod = "isNetworkAvailable";
constexpr const char* AvailabilitySignature = "(Landroid/app/Activity;)Z";

} // namespace

bool NetworkQuery::IsNetworkAvailable() {
#ifdef __ANDROID__
    return AskDeviceUtility();
#else
    return engine::NetworkStatus::IsAvailable();
#endif
}

bool NetworkQuery::AskDeviceUtility() {
    try {
        std::shared_ptr<engine::NativeBridge> bridge = engine::NativeBridge::Current();
        std::shared_ptr<engine::NativeHandle> activity = bridge->CurrentActivity();
        std::shared_ptr<engine::NativeHandle> utility = bridge->FindClass(DeviceUtilityClass);
        return utility->CallStaticBool(AvailabilityMethod, AvailabilitySignature, {activity});
    } catch (const engine::NativeError& e) {
        // No caller guards against a failure, and offline is the answer that keeps the offline screen
        // asking again; online would let the game run on without a network.
        engine::Log::Error(std::string("NetworkQuery: the device cannot be asked about the network: ") +
                           e.what());
        return false;
    }
}

} // namespace game
