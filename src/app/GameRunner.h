#pragma once
// Sets the engine up for the game and runs it: headless on the simulated clock, or in a window.

#include "app/Options.h"

namespace app {

// Runs the game until a stop condition of the options is met (or the window closes); the process exit code.
int RunGame(const Options& options);
// Loads the real assets and reports every problem; 0 when there is none.
int RunAssetCheck(const Options& options);

} // namespace app
