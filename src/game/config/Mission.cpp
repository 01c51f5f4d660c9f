/*
 * Maps one JSON row of the mission table to its fields; the lower-case keys are the column names
 * stored in the asset.
 */
#include "game/config/Mission.h"

namespace game {

void MissionData::Read(const engine::FieldReader& reader) {
    reader.Read("id", Id);
    reader.Read("length", Length);
    reader.Read("oil", Oil);
    reader.Read("power", Power);
    reader.Read("size", Size);
    reader.Read("rewardnum", Rewardnum);
    reader.Read("rewardgold", Rewardgold);
    reader.Read("rewardweight", Rewardweight);
    reader.Read("pic", Pic);
}

} // namespace game
