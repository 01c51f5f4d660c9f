/*
 * Works out the teeth, holes and spokes of a gear as rectangles and discs placed by radius and
 * angle around the origin. Tooth centres are set back from the tip radius by half the piece's
 * extent, so the tooth shapes reach the same radius whatever their length. Counts of zero give
 * empty lists.
 */
#include "GearGeometry.h"

#include <cmath>

namespace skins {
namespace {

constexpr float TipRadius = 1.0f;

Vec2 Polar(float radius, float degrees) {
    float a = degrees * engine::Deg2Rad;
    return {radius * std::cos(a), radius * std::sin(a)};
}

} // namespace

std::vector<Piece> ToothPieces(const SkinStyle& style, int index) {
    float angle = ToothAngle(style, index);
    float length = style.ToothLength, width = style.ToothWidth;
    switch (style.Shape) {
    case ToothShape::Block:
        return {{Polar(TipRadius - length / 2, angle), {length, width}, angle}};
    case ToothShape::Spike: {
        // The corner of the turned square is half a diagonal from its centre.
        float halfDiagonal = length * std::sqrt(2.0f) / 2;
        // The extra 45 degrees points a corner outwards. For length 0.2 the half diagonal is about
        // 0.141, so the centre sits at 0.859 and the tip at 1.
        return {{Polar(TipRadius - halfDiagonal, angle), {length, length}, angle + 45}};
    }
    case ToothShape::Round:
        return {{Polar(TipRadius - width / 2, angle), {width, width}, 0, true}};
    case ToothShape::Step: {
        // The two lengths add up to more than the tooth so that the blocks overlap. For length 0.2
        // the wide one runs from 0.79 to 0.93 and the narrow one from 0.9 to 1.
        float innerStart = TipRadius - length - 0.01f, innerLength = length * 0.7f,
              outerLength = length * 0.5f;
        return {{Polar(innerStart + innerLength / 2, angle), {innerLength, width}, angle},
                {Polar(TipRadius - outerLength / 2, angle), {outerLength, width / 2}, angle}};
    }
    }
    return {};
}

std::vector<Piece> HolePieces(const SkinStyle& style) {
    std::vector<Piece> holes;
    for (int k = 0; k < style.Holes; ++k) {
        // Turned half a step from the teeth so a window never sits right under a tooth.
        float angle = 360.0f * (static_cast<float>(k) + 0.5f) / static_cast<float>(style.Holes);
        holes.push_back({Polar(HoleRing, angle), {HoleRadius * 2, HoleRadius * 2}, 0, true});
    }
    return holes;
}

std::vector<Piece> SpokePieces(const SkinStyle& style) {
    std::vector<Piece> spokes;
    for (int k = 0; k < style.Spokes; ++k) {
        float angle = 90.0f + 360.0f * static_cast<float>(k) / static_cast<float>(style.Spokes);
        spokes.push_back(
            {Polar((SpokeInner + SpokeOuter) / 2, angle), {SpokeOuter - SpokeInner, SpokeWidth}, angle});
    }
    return spokes;
}

} // namespace skins
