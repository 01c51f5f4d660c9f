#pragma once
// The look-ups the level and the vehicle cannot do without. Each returns the row, or raises a ContentError
// naming the row the tables lack, instead of handing back null.

#include "game/config/ConfigManager.h"

namespace game {

// The row of the player's current level of `type`.
const UpgradeData& RequiredUpgradeRow(UpgradeType type);
// The row serving mission number `mission`.
const MissionData& RequiredMissionRow(int mission);
// The row of skin `id`.
const SkinData& RequiredSkinRow(int id);

} // namespace game
