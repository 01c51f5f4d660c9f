#pragma once

namespace game {

// Registers every component type and asset loader of the engine modules and of the game, once per process.
void RegisterEverything();

} // namespace game
