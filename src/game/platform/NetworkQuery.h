#pragma once
// Whether the device has a network connection: asked afresh on every call, nothing cached.

namespace game {

class NetworkQuery {
public:
    static bool IsNetworkAvailable();
};

} // namespace game
