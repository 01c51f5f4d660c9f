#pragma once
// Whether the device has a network connection, asked afresh on every call.

#include <functional>

namespace engine {

class NetworkStatus {
public:
    // The override's answer when one is set; otherwise, on Linux, whether some interface other than
    // loopback is up and has an IPv4 or IPv6 address. False when the system cannot be asked.
    static bool IsAvailable();
    // Answers every later call (tests, a phone's own query) until cleared.
    static void SetOverride(std::function<bool()> query);
    static void ClearOverride();
};

} // namespace engine
