#pragma once
// Skin icons: the saw head seen from the front in the skin's colours, on a transparent background.

#include "SkinStyle.h"

#include "engine/core/Texture.h"

namespace skins {

// The small icon of the skin list, or with `detailed` the big one of the unlock screen, which adds a drop
// shadow, brushing, a groove, bolts and a glint.
engine::Texture PaintGearIcon(const SkinStyle& style, int size, bool detailed);

} // namespace skins
