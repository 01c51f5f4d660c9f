#pragma once
// Makes the game's component types and assets known to the engine; call once before loading any scene.

namespace game {

// Registers every game component with engine::ComponentRegistry and every game Resources loader.
void RegisterGameComponents();

} // namespace game
