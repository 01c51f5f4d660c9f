/*
 * Draws the shared eye and twinkle with inner sizes in proportion to the arguments: rx 3 gives a
 * catch-light of radius 1.26.
 */
#include "Details.h"

namespace pictures {

void ShinyEye(PixelSketch& s, Vec2 at, float rx, float ry) {
    s.Paint(Ellipse(at, rx, ry), Flat(Dark));
    s.Paint(Circle(at + Vec2{-rx * 0.3f, ry * 0.35f}, rx * 0.42f), Flat(White));
}

void Sparkle(PixelSketch& s, Vec2 at, float size) {
    s.Paint(Star(at, 4, size, size * 0.32f), Glow(SparkleYellow));
}

} // namespace pictures
