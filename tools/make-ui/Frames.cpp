// The stretchable frames. Each nine-slice border holds the whole rounded corner and, for the button, its
// bottom shade, so stretching moves only flat white.

#include "Raster.h"
#include "SpriteArt.h"

#include <algorithm>

namespace ui_art {
namespace {

constexpr Color White{1, 1, 1, 1};

SpriteArt Panel() {
    Raster r(128, 128);
    r.Fill(RoundBox({64, 64}, {63, 63}, 40), White);
    return {"Panel", r.ToTexture(), std::array{44, 44, 44, 44}};
}

// The lower 12 pixels darken a little, as if the button stood on a ledge; the shade lies inside the bottom
// border so it keeps its height however tall the button is.
SpriteArt Button() {
    Raster r(128, 128);
    r.Fill(RoundBox({64, 64}, {63, 63}, 36), [](Vec2 p) {
        float t = std::clamp((p.y - 9) / 6, 0.0f, 1.0f);
        float v = 0.8f + 0.2f * t;
        return Color{v, v, v, 1};
    });
    return {"Button", r.ToTexture(), std::array{40, 48, 40, 40}};
}

// Fully rounded at 128 pixels of thickness, with a short straight middle either way so it stretches both
// ways.
SpriteArt Pill() {
    Raster r(136, 136);
    r.Fill(RoundBox({68, 68}, {67, 67}, 64), White);
    return {"Pill", r.ToTexture(), std::array{64, 64, 64, 64}};
}

SpriteArt CircleSprite() {
    Raster r(128, 128);
    r.Fill(Circle({64, 64}, 63), White);
    return {"Circle", r.ToTexture(), std::nullopt};
}

SpriteArt Ring() {
    Raster r(128, 128);
    r.Fill(Outline(Circle({64, 64}, 55), 8), White);
    return {"Ring", r.ToTexture(), std::nullopt};
}

// A blurred rounded square: drawn stretched under cards and buttons, tinted a translucent dark.
SpriteArt Shadow() {
    Raster r(136, 136);
    r.Fill(RoundBox({68, 68}, {36, 36}, 30), White, 56);
    return {"Shadow", r.ToTexture(), std::array{64, 64, 64, 64}};
}

} // namespace

std::vector<SpriteArt> MakeFrames() {
    std::vector<SpriteArt> out;
    out.push_back(Panel());
    out.push_back(Button());
    out.push_back(Pill());
    out.push_back(CircleSprite());
    out.push_back(Ring());
    out.push_back(Shadow());
    return out;
}

} // namespace ui_art
