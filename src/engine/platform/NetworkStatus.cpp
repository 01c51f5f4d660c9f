/*
 * Answers whether a connection exists from one of two sources: a replaceable query when one is
 * set, otherwise the system's interface list or, in a browser, the browser. Nothing is cached, so
 * a change shows at the next call.
 */
#include "engine/platform/NetworkStatus.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>
#endif

namespace engine {
namespace {

// A static inside the function is built on first use, so an override can be set even during
// another file's static initialisation.
std::function<bool()>& Override() {
    static std::function<bool()> query;
    return query;
}

#ifdef __EMSCRIPTEN__
// A browser lists no network interfaces, so there the browser itself answers.
bool AskInterfaces() {
    return emscripten_run_script_int("navigator.onLine ? 1 : 0") != 0;
}
#else
bool HasAddress(const ifaddrs& entry) {
    // getifaddrs may list an interface with a null address.
    return entry.ifa_addr && (entry.ifa_addr->sa_family == AF_INET || entry.ifa_addr->sa_family == AF_INET6);
}

bool AskInterfaces() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) {
        return false;
    }
    bool found = false;
    for (ifaddrs* entry = list; entry && !found; entry = entry->ifa_next) {
        bool up = (entry->ifa_flags & IFF_UP) != 0;
        bool loopback = (entry->ifa_flags & IFF_LOOPBACK) != 0;
        found = up && !loopback && HasAddress(*entry);
    }
    freeifaddrs(list);
    return found;
}
#endif

} // namespace

bool NetworkStatus::IsAvailable() {
    // An empty std::function tests false, so SetOverride with an empty query acts like
    // ClearOverride.
    return Override() ? Override()() : AskInterfaces();
}

void NetworkStatus::SetOverride(std::function<bool()> query) {
    Override() = std::move(query);
}

void NetworkStatus::ClearOverride() {
    Override() = nullptr;
}

} // namespace engine
