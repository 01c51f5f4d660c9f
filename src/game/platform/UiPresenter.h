#pragma once
// Hands the UI toolkit's drawing list to the renderer's 2D layer. It sits above the engine because its two
// modules know nothing of each other.

namespace engine {
class World;
}

namespace game {

// From now on, every frame's UI reaches the render system's 2D layer of `world`, at the renderer's size.
void ConnectUiToRenderer(engine::World& world);

} // namespace game
