#pragma once

namespace engine {
// Registers "MeshRenderer", "Camera", "VirtualCamera" and "CameraBrain" with the component registry, and the
// material and font loaders with Resources.
void RegisterRenderComponents();
} // namespace engine
