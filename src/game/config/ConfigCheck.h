#pragma once
// The values of the tables and the tuning record, by range: everything the game computes from them stays
// finite, in bounds and small enough to play. Each problem is one line naming the asset and the value.
// Whether the rows the game asks for exist, and the assets they name, is the asset check's part.

#include "game/config/ConfigManager.h"

#include <string>
#include <vector>

namespace game {

// The tuning record's sampling step may not make the picture larger than this many cubes a side.
constexpr int MaxPictureCells = 160;

void CheckTableValues(const ConfigManager& config, std::vector<std::string>& out);

} // namespace game
