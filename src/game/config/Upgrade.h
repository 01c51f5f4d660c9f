#pragma once
// The upgrade table: one row per level of each upgrade.

#include "engine/core/FieldReader.h"
#include "game/config/Table.h"

namespace game {

struct UpgradeData {
    // Not read while playing.
    int Id = 0;
    // The upgrade, as the integer value of an UpgradeType.
    int Type = 0;
    // The level this row describes; 0 is never bought.
    int Level = 0;
    // The effect at this level; what it means depends on the type.
    float Parm = 0;
    // Price of the next level. For the in-game upgrades 0 marks the highest level.
    float Gold = 0;

    void Read(const engine::FieldReader& reader);
};

struct Upgrade : Table<UpgradeData> {};

} // namespace game
