#pragma once
// A world for one gameplay component on its own: every component type registered, the start-up sequence
// kept out of it, and tables of the test's own (a tuning record whose numbers differ from the defaults, so
// a constant written in place of a tuned value shows).

#include "GameTestWorld.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/boot/GameSetup.h"
#include "game/gameplay/GameManager.h"

#include <string>

namespace game_tests {

// Tuning values picked apart from the record's defaults and from one another.
constexpr const char* TestTuning =
    R"({"FlurRadio":3,"GoldTime":0.5,"BoxAngle":[30,30],"GoldPos":[0.25,0.25],"CubeMass":3,
    "CubeDrag":0.3,"AngularDrag":0.7,"PowerBase":50,"PowerDistanceMin":1.5,"CubeSize":10,
    "SawAudioTime":0.25,"GoldAudioTime":0.1})";

// Upgrade rows at level 0 for every upgrade, with Parm 1 where the game multiplies by it.
constexpr const char* TestUpgrades = R"([{"type":1,"level":0,"parm":1},{"type":3,"level":0,"parm":1},
    {"type":1,"level":1,"parm":2.5},{"type":4,"level":0,"parm":3},{"type":101,"level":0,"parm":1.5},{"type":101,"level":1,"parm":4},
    {"type":103,"level":0,"parm":1},{"type":103,"level":1,"parm":1}])";

class GameplayWorld : public GameTestWorld {
protected:
    GameplayWorld() {
        game::RegisterEverything();
        // The managers are driven by the tests themselves.
        game::GameManager::SetStartHook({});
        engine::Random::Seed(11);
    }

    // The tuning record above (or another), the given missions and skins, the upgrade rows above.
    void LoadTables(const std::string& missions, const std::string& tuning = TestTuning,
                    const std::string& skins = "[]") {
        Assets.Write("Config/GameTuning.json", tuning);
        auto table = [](const std::string& rows) {
            return R"({"SheetName":"","WorksheetName":"","dataArray":)" + rows + "}";
        };
        Assets.Write("Config/Mission.json", table(missions));
        Assets.Write("Config/Skin.json", table(skins));
        Assets.Write("Config/Upgrade.json", table(TestUpgrades));
        Build("Config", R"({"name":"Config","components":[{"type":"ConfigManager",
            "ScriptableConfig":"Config/GameTuning","Mission":"Config/Mission","Skin":"Config/Skin",
            "Upgrade":"Config/Upgrade"}]})");
    }

    // A top-level cube (its name holds "Cube") with a unit box collider at `position`.
    engine::GameObject* MakeCube(const std::string& name, engine::Vec3 position) {
        engine::GameObject* cube = engine::GameObject::Create(name);
        cube->GetTransform().SetPosition(position);
        cube->AddComponent<engine::BoxCollider>();
        return cube;
    }

    // The same, already a physical body that no gravity pulls.
    engine::Rigidbody* MakeBody(const std::string& name, engine::Vec3 position) {
        auto* body = MakeCube(name, position)->AddComponent<engine::Rigidbody>();
        body->SetUseGravity(false);
        return body;
    }

    void RunFrames(int n) {
        for (int i = 0; i < n; ++i) {
            World.RunHeadlessFrame();
        }
    }
    // Whole frames of 1/60 s that fit in `seconds`.
    static int FramesIn(float seconds) { return static_cast<int>(seconds * 60.0f); }
};

} // namespace game_tests
