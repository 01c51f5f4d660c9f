#pragma once
// The mission pictures, in mission order: the first is small and simple, later ones fill more of the grid.

#include "PixelSketch.h"

#include <vector>

namespace pictures {

struct PictureDesign {
    const char* Name;
    void (*Draw)(PixelSketch& sketch);
};

const std::vector<PictureDesign>& PictureDesigns();

void DrawHeart(PixelSketch& s);
void DrawApple(PixelSketch& s);
void DrawFish(PixelSketch& s);
void DrawStar(PixelSketch& s);
void DrawHouse(PixelSketch& s);
void DrawCat(PixelSketch& s);
void DrawRocket(PixelSketch& s);
void DrawFlower(PixelSketch& s);
void DrawTree(PixelSketch& s);
void DrawSun(PixelSketch& s);
void DrawGhost(PixelSketch& s);
void DrawCupcake(PixelSketch& s);

} // namespace pictures
