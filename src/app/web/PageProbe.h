#pragma once
// What a browser test cannot see from outside the page: which screens are up, where the controls a player
// taps sit, and where the crusher is. Read-only; the page reads it through window.gridmillProbe().

#include <string>

namespace engine {
class World;
}

namespace app {

// One JSON object: "views" (the names of the screens shown), "screen" (the drawing buffer's size in
// pixels), "controls" (the centre of each usable control the tests tap, in pixels from the lower-left
// corner), "running" (a run is being played), "joystick" (its direction) and "crusher" (its drive node's
// world x and y; null without one).
std::string ProbePage(engine::World& world);

} // namespace app
