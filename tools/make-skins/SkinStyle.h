#pragma once
// The look of each vehicle skin: colours of its two materials and the shape of its saw head. The head model
// files under assets/Skin use the same numbers, so the icons show the head the player will drive.

#include "engine/core/Math.h"

#include <vector>

namespace skins {

using engine::Color;
using engine::Vec2;

enum class ToothShape {
    Block, // a straight cube sticking out of the rim
    Spike, // a cube turned 45 degrees, one corner outwards
    Round, // a short disc, like a bead on the rim
    Step,  // a wide cube with a narrow one on top
};

struct SkinStyle {
    const char* Model;
    Color Gear;
    Color Rod;
    // The rod material ignores lighting, so it reads as glowing.
    bool RodGlows;
    // The gear material carries the brushed metal texture.
    bool Brushed;
    int Teeth;
    ToothShape Shape;
    // Radial length and width of a tooth, in model units (a disc tooth uses Width as its diameter).
    float ToothLength;
    float ToothWidth;
    // Round windows through the gear face, or bars from hub to rim; a head has one kind or the other.
    int Holes;
    int Spokes;
};

// Shared proportions of every head, in model units: the gear's tips reach radius 1.
constexpr float BodyRadius = 0.78f;
constexpr float HubRadius = 0.24f;
constexpr float AxleRadius = 0.09f;
constexpr float HoleRadius = 0.11f;
constexpr float HoleRing = 0.5f;
constexpr float SpokeInner = 0.2f;
constexpr float SpokeOuter = 0.7f;
constexpr float SpokeWidth = 0.08f;

const std::vector<SkinStyle>& SkinStyles();

// Centre of tooth `index` along the rim (teeth start on +x and go anticlockwise).
float ToothAngle(const SkinStyle& style, int index);

} // namespace skins
