/*
 * Turns still cubes into moving bodies on contact and swirls them around the zone's centre.
 * Entering cubes without a rigid body get one, raise GameManager's cut count and set off sound and
 * haptics. Entry and exit events maintain the onBelt list, and Update pushes the listed bodies
 * after dropping stale entries.
 */
#include "game/gameplay/Crusher.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Haptics.h"
#include "game/config/ConfigManager.h"
#include "game/data/DataManager.h"
#include "game/gameplay/CubeRule.h"
#include "game/gameplay/GameManager.h"
#include "game/platform/AudioManager.h"

namespace game {

namespace {
// Every cut cube weighs this, whatever the tuning record's CubeMass.
constexpr float CutCubeMass = 0.05f;
} // namespace

void Crusher::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& cube = other.GetGameObject();
    if (!IsCube(cube)) {
        return;
    }
    // The missing body marks a cube as uncut, so a cube that comes back in is not counted or heard
    // again.
    if (!cube.GetComponent<engine::Rigidbody>() && Cut(cube)) {
        AudioManager::I().PlayEffect("Cut" + std::to_string(engine::Random::Range(2, 6)));
        Tap();
    }
    // Listing must follow Cut: an entry made before it would hold no body and IsStale would drop
    // it in the next Update.
    Append(onBelt, cube);
}

bool Crusher::Cut(engine::GameObject& cube) {
    auto* body = cube.AddComponent<engine::Rigidbody>();
    if (!body) {
        return false;
    }
    const GameTuning& tuning = ConfigManager::I().SOConfig();
    body->SetMass(tuning.CubeMass);
    body->SetDrag(tuning.CubeDrag);
    body->SetAngularDrag(tuning.AngularDrag);
    GameManager::I().AddCutNum();
    body->SetMass(CutCubeMass);
    // The cut cube can move in x and y and spin about z, but never leaves the picture's plane.
    body->SetConstraints(engine::RigidbodyConstraints::FreezePositionZ |
                         engine::RigidbodyConstraints::FreezeRotationX |
                         engine::RigidbodyConstraints::FreezeRotationY);
    return true;
}

void Crusher::Tap() {
    GameManager& game = GameManager::I();
    // Inside a contact callback the step is the fixed physics step; the tap needs it shorter than 1/25 s.
    bool fastEnough = engine::Time::TimeScale() / engine::Time::DeltaTime() > 25;
    // A step of 0.02 s at time scale 1 gives 50 and passes; 0.05 s gives 20 and does not.
    // GameManager::Update sets NowShake again, so many cuts in one frame give one tap.
    if (DataManager::I().DataCenter.Vibrate && fastEnough && game.NowShake()) {
        game.SetNowShake(false);
        engine::Haptics::LightImpact();
    }
}

void Crusher::OnTriggerExit(engine::Collider& other) {
    engine::GameObject& cube = other.GetGameObject();
    if (!IsCube(cube)) {
        return;
    }
    RemoveFirst(onBelt, &cube);
}

void Crusher::Update() {
    const GameTuning& tuning = ConfigManager::I().SOConfig();
    engine::Vec3 centre = GetTransform().Position();
    DropStale(onBelt);
    for (const ListedCube& entry : onBelt) {
        engine::Rigidbody* body = entry.body.Get();
        if (!body) {
            continue;
        }
        engine::Vec3 offset = body->Position() - centre;
        if (!(offset.Length() < tuning.PowerDistanceMin)) {
            continue;
        }
        engine::Vec3 n = offset.Normalized();
        // A quarter turn of the offset in the x-y plane: a cube to the right, n = (1, 0, 0), is
        // pushed along (0, 1, 0), so cubes circle counterclockwise.
        engine::Vec3 dir{-n.y, n.x, n.z};
        body->AddForce(dir * (tuning.PowerBase / 10000.0f), engine::ForceMode::Impulse);
    }
}

} // namespace game
