#pragma once
// Hands the UI toolkit's drawing list to the renderer's 2D layer. It sits in the app because the two engine
// modules know nothing of each other.

namespace engine {
class World;
}

namespace app {

// From now on, every frame's UI reaches the render system's 2D layer of `world`, at the renderer's size.
void ConnectUiToRenderer(engine::World& world);

} // namespace app
