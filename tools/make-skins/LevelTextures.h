#pragma once
// Textures of the level's surfaces. Each repeats seamlessly, so a material can tile or scroll it.

#include "engine/core/Texture.h"

namespace skins {

// 128 x 512 rubber belt with chevron cleats and steel edges; it repeats along its second axis (v), the
// direction the belt's material scrolls.
engine::Texture MakeBeltTexture();
// 256 x 256 brushed steel, light enough that a material colour tinting it stays vivid.
engine::Texture MakeMetalTexture();
// 256 x 256 slate bricks, calm behind the colourful cubes.
engine::Texture MakeWallTexture();
// 256 x 256 wooden planks.
engine::Texture MakeFloorTexture();

} // namespace skins
