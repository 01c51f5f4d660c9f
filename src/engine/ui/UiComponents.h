#pragma once

namespace engine {
// Registers the UI toolkit's component types with the component registry, and the sprite loader with
// Resources (so templates can name sprites by path).
void RegisterUiComponents();
} // namespace engine
