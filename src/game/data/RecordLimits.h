#pragma once
// A saved record outlives versions of the game: a content update can remove the row a value pointed at.
// These bring such values back to ones the tables serve, each with one log line naming the field.

#include "game/config/ConfigManager.h"
#include "game/data/BagDataCenter.h"

namespace game {

// A mission no row serves becomes 1; an upgrade level without a row the highest level below it that has
// one (or the lowest there is); skin ids without a row are dropped from AllSkin, and a NowSkin without a
// row becomes the first skin owned, or the first-run skin. A table without rows is left to the asset
// check, which stops the game.
void KeepWithinTables(BagDataCenter& record, const ConfigManager& config);

} // namespace game
