#pragma once
// One entry of the UI's drawing list: everything a renderer needs to draw an image or a text, already laid
// out in screen pixels, in drawing order.

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Texture.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TextAnchor.h"

#include <memory>
#include <string>

namespace engine {

class Graphic;

enum class UiDrawKind { Quad, Text };

struct UiDrawItem {
    using Rect = RectTransform::Rect;

    UiDrawKind Kind = UiDrawKind::Quad;
    // Screen pixels from the lower-left corner.
    Rect ScreenRect;
    // The graphic's colour with its canvas groups' alpha applied.
    engine::Color Color = engine::Color::White();

    // Quads. A null texture draws plain colour.
    std::shared_ptr<const engine::Texture> Texture;
    // The sprite's part of the texture, 0 to 1 from its lower-left corner.
    Rect Uv{0, 0, 1, 1};
    // Nine-slice: corners of Border texture pixels drawn BorderScale screen pixels per texture pixel.
    bool Sliced = false;
    SpriteBorder Border;
    float BorderScale = 1;
    // Filled: only FillRect, the filled part of ScreenRect, shows; the picture is cut there, not squeezed
    // (a sliced fill lays the nine-slice over the whole ScreenRect and then cuts it).
    bool Filled = false;
    ImageFillMethod FillMethod = ImageFillMethod::Horizontal;
    // From the right (horizontal) or the top (vertical) instead of the left or the bottom.
    bool FillReverse = false;
    float FillAmount = 1;
    Rect FillRect;

    // Texts: the font's resource path (empty: the default font) and its size in screen pixels.
    std::string Content;
    int FontSize = 0;
    TextAnchor Alignment = TextAnchor::UpperLeft;
    std::string Font;

    // The graphic this came from; empty for immediate-mode labels.
    Handle<Graphic> Source;
};

} // namespace engine
