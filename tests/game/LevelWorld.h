#pragma once
// The level as the game manager sees it, made small: one mission whose picture the test paints, a cube
// template, one skin with a head and two part materials, vehicles under "Saw/" for the Length values the
// test's upgrade rows name, a conveyor belt, a gold converter, a joystick and two virtual cameras.

#include "GameplayWorld.h"

#include "engine/core/Texture.h"
#include "engine/physics/ConstantForce.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/VirtualCamera.h"
#include "engine/ui/Joystick.h"
#include "game/gameplay/ConveyorBelt.h"
#include "game/gameplay/CrusherBody.h"
#include "game/gameplay/ResManager.h"

#include <filesystem>

namespace game_tests {

class LevelWorld : public GameplayWorld {
protected:
    explicit LevelWorld(const std::string& tuning = TestTuning) {
        LoadTables(R"([{"id":1,"rewardnum":[1,1],"rewardgold":[1],"rewardweight":[1],"pic":1}])", tuning,
                   R"([{"id":1,"modle":"Red"}])");
        WriteAssets();
        Build("Pool", R"({"name":"Pool","components":[{"type":"ResManager","Templates":[
            {"Key":"Cube","Template":"Prefabs/Cube"}]}]})");
        game::ResManager::I().Init();
        engine::GameObject* level = Build("Level", R"({"name":"Level",
            "components":[{"type":"GameManager","CrusherPoint":"Level/CrusherPoint",
                "CreatePoint":"Level/CreatePoint","GoldChange":"Level/GoldChange",
                "ConveyorBelt":"Level/Belt","PicScaleZ":[0.5,0.5],"ColorRange":[2,2]}],
            "children":[{"name":"CrusherPoint","position":[0,-3,0]},{"name":"CreatePoint","position":[-40,0,5]},
                {"name":"GoldChange"},{"name":"Belt","components":[{"type":"ConveyorBelt"}]},
                {"name":"MenuCamera","components":[{"type":"VirtualCamera"}]},
                {"name":"RunCamera","components":[{"type":"VirtualCamera"}]}]})");
        Game = level->GetComponent<game::GameManager>();
        engine::GameObject* stick = engine::GameObject::CreateUI("Stick");
        Game->JoyStick = stick->AddComponent<engine::Joystick>();
        for (const char* camera : {"MenuCamera", "RunCamera"}) {
            Game->virtualCamera.emplace_back(
                level->GetTransform().Find(camera)->GetGameObject().GetComponent<engine::VirtualCamera>());
        }
    }

    // A picture of 800 x 800 transparent pixels but for the given ones, as the mission's "Pic/1".
    void Paint(const std::vector<std::pair<engine::Vec2, engine::Color>>& pixels) {
        engine::Texture picture(800, 800, std::vector<uint8_t>(800 * 800 * 4, 0));
        for (const auto& [at, colour] : pixels) {
            picture.SetPixel(static_cast<int>(at.x), static_cast<int>(at.y), colour);
        }
        std::filesystem::create_directories(Assets.Path() / "Pic");
        ASSERT_TRUE(picture.SavePng((Assets.Path() / "Pic/1.png").string()));
    }

    // The cubes of the picture now shown under the picture anchor.
    std::vector<engine::Transform*> Cubes() const {
        std::vector<engine::Transform*> cubes;
        for (int i = 0; i < Game->CreatePoint->ChildCount(); ++i) {
            engine::Transform* cube = Game->CreatePoint->GetChild(i);
            if (cube->GetGameObject().ActiveSelf()) {
                cubes.push_back(cube);
            }
        }
        return cubes;
    }

    engine::Transform* Vehicle() const {
        return Game->CrusherPoint->ChildCount() ? Game->CrusherPoint->GetChild(0) : nullptr;
    }

    static engine::Color MaterialColour(const engine::MeshRenderer& renderer) {
        return renderer.SharedMaterial()->Color;
    }

    game::GameManager* Game = nullptr;
    // The colours of the skin's gear and rod materials, and of the vehicle's own parts before dressing.
    const engine::Color GearColour{1, 0, 0, 1};
    const engine::Color RodColour{0, 0, 1, 1};
    const engine::Color PartColour{0, 1, 0, 1};

private:
    void WriteAssets() {
        Assets.Write("Materials/Plain.mat.json", R"({"color":[0,1,0,1]})");
        Assets.Write("Skin/Red/Chi_lun Red.mat.json", R"({"color":[1,0,0,1]})");
        Assets.Write("Skin/Red/Gang_gan Red.mat.json", R"({"color":[0,0,1,1]})");
        Assets.Write("Prefabs/Cube.json", R"({"name":"Cube","components":[
            {"type":"MeshRenderer","mesh":"Cube","material":"Materials/Plain"},{"type":"BoxCollider"}]})");
        Assets.Write("Skin/Red/modelRed.json", R"({"name":"HeadRed","children":[{"name":"Gear",
            "components":[{"type":"MeshRenderer","mesh":"Cube","material":"Materials/Plain"},{"type":"ChiLun"}]}]})");
        for (const char* length : {"1", "2.5"}) {
            Assets.Write(std::string("Saw/") + length + ".json", Vehicle(length));
        }
    }
    static std::string Vehicle(const std::string& length) {
        const std::string part =
            R"("components":[{"type":"MeshRenderer","mesh":"Cube","material":"Materials/Plain"},)";
        return R"({"name":"Saw)" + length + R"(","components":[{"type":"CrusherBody","PowerRadio":4}],
            "children":[{"name":"Drive","components":[{"type":"Rigidbody","useGravity":false},
                {"type":"ConstantForce"},{"type":"CapsuleCollider","radius":0.5,"height":2}],
              "children":[{"name":"Holder"},{"name":"Wheel",)" +
               part + R"({"type":"ChiLun"}]},
                {"name":"Spare","active":false,)" +
               part + R"({"type":"ChiLun"}]},
                {"name":"Rod",)" +
               part + R"({"type":"Pipe"}]}]}]})";
    }
};

} // namespace game_tests
