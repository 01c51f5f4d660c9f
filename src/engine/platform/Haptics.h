#pragma once
// Short physical feedback. On desktop it rumbles game controllers; a phone build installs its own handler.

#include <functional>

namespace engine {

class Haptics {
public:
    // One light tap: a brief rumble on every connected game controller, when SDL's game-controller
    // subsystem is up; or whatever the installed handler does instead.
    static void LightImpact();
    // Replaces the controller rumble (a phone's vibrator, a test's counter); an empty handler restores it.
    static void SetHandler(std::function<void()> handler);
};

} // namespace engine
