#pragma once
// The game in a desktop window: the GL renderer, sound on the device, mouse, touch, keys and controllers.

#include "app/Options.h"

namespace app {

// Plays until the window closes; when no window can be had, says so and returns -1 so the caller can run
// headless instead.
int RunWindow(const Options& options);

} // namespace app
