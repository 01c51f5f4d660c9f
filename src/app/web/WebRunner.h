#pragma once
// The game in a browser page (the emscripten build): the same game as the desktop window, with its frame
// loop driven by the browser's animation frames.

#include "app/Options.h"

namespace app {

// Sets the game up and hands its frames to the browser; returns at once, the page then runs the game.
int RunWeb(const Options& options);

} // namespace app
