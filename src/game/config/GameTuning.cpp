/*
 * Copies the tuning values from a JSON asset into the record, one key per field.
 */
#include "game/config/GameTuning.h"

namespace game {

void GameTuning::Read(const engine::FieldReader& reader) {
    // Each key must match the asset's spelling exactly. A field whose key is absent keeps the
    // default from its declaration, so renaming a key on one side only loses the designer's value.
    reader.Read("FlurRadio", FlurRadio);
    reader.Read("FlurTipPercent", FlurTipPercent);
    reader.Read("GoldTime", GoldTime);
    reader.Read("BoxAngle", BoxAngle);
    reader.Read("MissionProgress", MissionProgress);
    reader.Read("GoldPos", GoldPos);
    reader.Read("YouXiangBeginY", YouXiangBeginY);
    reader.Read("YouXiangGapY", YouXiangGapY);
    reader.Read("CubeMass", CubeMass);
    reader.Read("CubeDrag", CubeDrag);
    reader.Read("AngularDrag", AngularDrag);
    reader.Read("AdGoldMoreMission", AdGoldMoreMission);
    reader.Read("AdGoldMoreRadio", AdGoldMoreRadio);
    reader.Read("PowerBase", PowerBase);
    reader.Read("PowerDistanceMin", PowerDistanceMin);
    reader.Read("ColliderBaseScale", ColliderBaseScale);
    reader.Read("CubeSize", CubeSize);
    reader.Read("SawAudioTime", SawAudioTime);
    reader.Read("GoldAudioTime", GoldAudioTime);
}

} // namespace game
