#pragma once
// Whether the device has a network connection: asked afresh on every call, nothing cached.

namespace game {

class NetworkQuery {
public:
    static bool IsNetworkAvailable();
    // A phone's answer: the platform's device utility, asked through the native bridge about the host's
    // activity, both looked up anew on every call. False, with the fault logged, when it cannot be asked.
    static bool AskDeviceUtility();
};

} // namespace game
