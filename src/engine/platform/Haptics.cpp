#include "engine/platform/Haptics.h"

#include <SDL.h>
#include <algorithm>
#include <vector>

namespace engine {
namespace {

constexpr Uint16 LowFrequency = 0x2800;
constexpr Uint16 HighFrequency = 0x6000;
constexpr Uint32 DurationMs = 40;

std::function<void()>& Handler() {
    static std::function<void()> handler;
    return handler;
}

// Controllers this module opened, by instance id. SDL stops a rumble when the last handle closes, so they
// stay open until unplugged. Ids rather than pointers: after SDL shuts down, an id simply finds nothing.
std::vector<SDL_JoystickID>& Opened() {
    static std::vector<SDL_JoystickID> opened;
    return opened;
}

void ForgetDetached() {
    auto& opened = Opened();
    auto gone = std::remove_if(opened.begin(), opened.end(), [](SDL_JoystickID id) {
        SDL_GameController* c = SDL_GameControllerFromInstanceID(id);
        if (c && SDL_GameControllerGetAttached(c)) {
            return false;
        }
        if (c) {
            SDL_GameControllerClose(c);
        }
        return true;
    });
    opened.erase(gone, opened.end());
}

SDL_GameController* ControllerAt(int index) {
    SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(index);
    if (SDL_GameController* open = SDL_GameControllerFromInstanceID(id)) {
        return open;
    }
    SDL_GameController* c = SDL_GameControllerOpen(index);
    if (c) {
        Opened().push_back(id);
    }
    return c;
}

void RumbleControllers() {
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) {
        return;
    }
    ForgetDetached();
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i)) {
            continue;
        }
        if (SDL_GameController* c = ControllerAt(i)) {
            SDL_GameControllerRumble(c, LowFrequency, HighFrequency, DurationMs);
        }
    }
}

} // namespace

void Haptics::LightImpact() {
    if (Handler()) {
        Handler()();
    } else {
        RumbleControllers();
    }
}

void Haptics::SetHandler(std::function<void()> handler) {
    Handler() = std::move(handler);
}

} // namespace engine
