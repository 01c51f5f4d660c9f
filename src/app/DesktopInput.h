#pragma once
// Turns SDL's events into the game's input: pointer presses for the UI, and keys or a controller's left
// stick for the joystick.

#include "engine/core/Math.h"

#include <utility>

union SDL_Event;

namespace engine {
class World;
}

namespace app {

class DesktopInput {
public:
    explicit DesktopInput(engine::World& world) : _world(world) {}
    // False when the player asked to quit.
    bool Handle(const SDL_Event& event, int windowHeight, float pixelScale);
    // The joystick deflection from keys and controllers this frame; zero when nothing is pressed.
    engine::Vec2 SteeringInput() const;
    bool WantsFpsToggle() { return std::exchange(_fpsToggle, false); }
    // Escape: skip an ad, or leave the screen on top.
    bool WantsBack() { return std::exchange(_back, false); }

private:
    engine::World& _world;
    bool _fpsToggle = false;
    bool _back = false;
};

} // namespace app
