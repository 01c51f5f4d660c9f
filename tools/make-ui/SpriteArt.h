#pragma once
// One generated UI sprite: its name under UI/Sprites, its picture, and the nine-slice border of the ones
// that stretch.

#include "engine/core/Texture.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace ui_art {

struct Shape;

struct SpriteArt {
    std::string Name;
    engine::Texture Picture;
    // Left, bottom, right, top in pixels; none for sprites drawn at their own proportions.
    std::optional<std::array<int, 4>> Border;
};

// An icon: the shape filled white on a 128-pixel square, drawn at its own proportions.
SpriteArt WhiteIcon(const char* name, const Shape& shape);
// Panels, buttons, bars, discs and the shadow: white, to be tinted, most of them nine-sliced.
std::vector<SpriteArt> MakeFrames();
// The screens' own icons (coin, fuel, lock, check, cross, gear, video, star, arrows), the coin in its own
// colours and the rest white.
std::vector<SpriteArt> MakeHudIcons();
// The settings switches: sound, music, vibrate.
std::vector<SpriteArt> MakeSettingIcons();
// One icon per upgrade card that has none above: saw, bolt, expand, belt, tank.
std::vector<SpriteArt> MakeUpgradeIcons();
// The points of a star with `points` tips, the first straight up.
std::vector<engine::Vec2> StarPoints(engine::Vec2 centre, float outer, float inner, int points);

} // namespace ui_art
