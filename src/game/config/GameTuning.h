#pragma once
// The tuning record: every number designers turn without touching code. Values stored in the asset replace
// these defaults field by field.

#include "engine/core/FieldReader.h"
#include "engine/core/Math.h"

namespace game {

struct GameTuning {
    // Fuel used per frame per unit of steering deflection.
    float FlurRadio = 10;
    // Remaining-fuel fraction below which the low-fuel hint shows.
    float FlurTipPercent = 0.1f;
    // Seconds a gold pop-up lives.
    float GoldTime = 2;
    // Range, in degrees, of the random turn of each picture cube about its own y axis.
    engine::Vec2 BoxAngle{0, 0};
    // Fraction of the picture's cubes that completes the level once exceeded.
    float MissionProgress = 0.99f;
    // Range of the random local x position of a new gold piece under the spawn point.
    engine::Vec2 GoldPos{0, 0};
    // Base height of the fuel tank model, and the height it gains per unit of the Fuil upgrade.
    float YouXiangBeginY = 1.04f;
    float YouXiangGapY = 0.01f;
    // The rigid body a cube gets when it enters the crusher.
    float CubeMass = 1;
    float CubeDrag = 0;
    float AngularDrag = 0.05f;
    // Kept for the editor; nothing in the game reads it.
    int AdGoldMoreMission = 2;
    // Factor of the extra gold a rewarded video pays during a run.
    float AdGoldMoreRadio = 3;
    // Push the crusher zone gives to cubes nearer than PowerDistanceMin.
    float PowerBase = 100;
    float PowerDistanceMin = 2;
    // Collider radius of the crusher per unit of the Power upgrade.
    float ColliderBaseScale = 0.6f;
    // Picture sampling step in pixels: the grid has 800 / CubeSize cells a side.
    int CubeSize = 10;
    // Seconds during which further cutting or gold sounds are held back after one plays.
    float SawAudioTime = 0.5f;
    float GoldAudioTime = 0.2f;

    void Read(const engine::FieldReader& reader);
};

} // namespace game
