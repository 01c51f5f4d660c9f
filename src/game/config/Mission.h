#pragma once
// The mission table: one row per level of the game.

#include "engine/core/FieldReader.h"
#include "game/config/Table.h"

#include <vector>

namespace game {

struct MissionData {
    // The lookup expects the ids 1 to n in a table of n rows.
    int Id = 0;
    // Highest level each level upgrade may reach while this mission is the current one.
    int Length = 0;
    int Oil = 0;
    int Power = 0;
    int Size = 0;
    // Gold pieces made from one cube: from element 0 (inclusive) to element 1 (exclusive).
    std::vector<int> Rewardnum;
    // The values a gold piece can have, and their relative weights (same length).
    std::vector<float> Rewardgold;
    std::vector<int> Rewardweight;
    // The picture, loaded from "Pic/" and this number.
    int Pic = 0;

    void Read(const engine::FieldReader& reader);
};

struct Mission : Table<MissionData> {};

} // namespace game
