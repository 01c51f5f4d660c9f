#pragma once
// Colours and small features that several pictures share.

#include "PixelSketch.h"

namespace pictures {

constexpr Rgb White{255, 255, 255};
constexpr Rgb Dark{28, 20, 34};
constexpr Rgb Blush{255, 130, 160};
constexpr Rgb SparkleYellow{255, 236, 140};

// A dark oval eye with a white catch-light at its upper left.
void ShinyEye(PixelSketch& s, Vec2 at, float rx, float ry);
// A four-pointed twinkle floating beside the subject.
void Sparkle(PixelSketch& s, Vec2 at, float size);

} // namespace pictures
