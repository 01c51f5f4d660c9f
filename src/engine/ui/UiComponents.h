#pragma once

namespace engine {
// Registers the UI toolkit's component types with the component registry.
void RegisterUiComponents();
} // namespace engine
