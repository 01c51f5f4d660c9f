#pragma once
// Where the pieces of a saw head sit, in model units on the gear face (x-y), as the head model lays them out.

#include "SkinStyle.h"

#include <vector>

namespace skins {

// A cube seen from the front (a rectangle turned by Degrees), or a disc when Round (Size.x is the diameter).
struct Piece {
    Vec2 Centre;
    Vec2 Size;
    float Degrees = 0;
    bool Round = false;
};

std::vector<Piece> ToothPieces(const SkinStyle& style, int index);
std::vector<Piece> HolePieces(const SkinStyle& style);
std::vector<Piece> SpokePieces(const SkinStyle& style);

} // namespace skins
