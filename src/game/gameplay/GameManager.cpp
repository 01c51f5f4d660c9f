/*
 * Prepares a level and drives the run. ResetGame rebuilds the picture, replaces the vehicle, hides
 * the joystick and applies the Treadmill and Multiplier upgrades; BeginGame then shows the
 * joystick and points the run camera at the vehicle. From there Update passes the stick to the
 * vehicle and adds up fuel. The cut and reward counters are raised from outside and cleared when a
 * picture is built, so ResetGame has to come before BeginGame.
 */
#include "game/gameplay/GameManager.h"

#include "engine/core/Application.h"
#include "engine/core/FieldReader.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Texture.h"
#include "engine/core/Tween.h"
#include "engine/core/World.h"
#include "engine/physics/ConstantForce.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/VirtualCamera.h"
#include "engine/ui/Joystick.h"
#include "game/config/ConfigManager.h"
#include "game/config/RequiredRows.h"
#include "game/core/ContentError.h"
#include "game/core/NumberText.h"
#include "game/data/DataManager.h"
#include "game/gameplay/ConveyorBelt.h"
#include "game/gameplay/CrusherBody.h"
#include "game/gameplay/GoldTrigger.h"
#include "game/gameplay/ResManager.h"
#include "game/gameplay/TransformEx.h"
#include "game/platform/NetworkQuery.h"

#include <utility>

namespace game {

namespace {

// A function-local static is built on first use, so a hook can be installed even while other
// static objects are still being initialised.
std::function<void(GameManager&)>& StartHook() {
    static std::function<void(GameManager&)> hook;
    return hook;
}

template <class T>
engine::Handle<T> ComponentAt(engine::FieldReader& reader, const char* key) {
    return engine::Handle<T>(reader.ComponentRef<T>(key));
}

// A reference that is not there yields an empty handle, which callers can test.
engine::Handle<engine::Transform> NodeAt(engine::FieldReader& reader, const char* key) {
    engine::GameObject* go = reader.ObjectRef(key);
    return go ? engine::Handle<engine::Transform>(&go->GetTransform()) : engine::Handle<engine::Transform>();
}

constexpr int RunCameraIndex = 1;
// Made once: the key of every cube taken for a picture.
const std::string CubeKey = "Cube";

} // namespace

void GameManager::Read(engine::FieldReader& reader) {
    // The game:: prefix is needed because the member GoldTrigger hides the class of the same name
    // in this scope; ConveyorBelt below is the same case.
    GoldTrigger = ComponentAt<game::GoldTrigger>(reader, "GoldTrigger");
    YouXiang = NodeAt(reader, "YouXiang");
    ConveyorBelt = ComponentAt<game::ConveyorBelt>(reader, "ConveyorBelt");
    GoldChange = NodeAt(reader, "GoldChange");
    GoldChangeItem = NodeAt(reader, "GoldChangeItem");
    CrusherPoint = NodeAt(reader, "CrusherPoint");
    CreatePoint = NodeAt(reader, "CreatePoint");
    reader.Read("PicScaleZ", PicScaleZ);
    reader.Read("ColorRange", ColorRange);
    reader.Read("PicIndex", PicIndex);
    JoyStick = ComponentAt<engine::Joystick>(reader, "JoyStick");
    // Emptied first so that a second read does not append duplicates. The order matters, since the
    // run camera is picked by index.
    virtualCamera.clear();
    for (engine::VirtualCamera* camera : reader.ComponentRefs<engine::VirtualCamera>("virtualCamera")) {
        virtualCamera.emplace_back(camera);
    }
    TreadmillEffect = reader.ObjectRef("TreadmillEffect");
    FuilEffect = reader.ObjectRef("FuilEffect");
    MultiplierEffect = reader.ObjectRef("MultiplierEffect");
}

void GameManager::Init() {
    engine::Application::SetTargetFrameRate(60);
}

bool GameManager::IsConnectedInternet() const {
    return NetworkQuery::IsNetworkAvailable();
}

void GameManager::ResetGame() {
    CreatePic();
    ShowCursher();
    JoyStick->GetGameObject().SetActive(false);
    // Lowered to 9 between runs and raised to 11 by BeginGame. With fewer than two cameras listed,
    // at() throws.
    virtualCamera.at(RunCameraIndex)->Priority = 9;
    ShowGoldChange();
    DataManager& data = DataManager::I();
    // At Treadmill level 0 the belt is hidden, though its speed is still set from the upgrade row.
    ConveyorBelt->GetGameObject().SetActive(data.GetLevel(UpgradeType::Treadmill) > 0);
    ConveyorBelt->speed = RequiredUpgradeRow(UpgradeType::Treadmill).Parm;
}

void GameManager::ShowGoldChange() {
    engine::Transform& converter = *GoldChange;
    bool shown = DataManager::I().GetLevel(UpgradeType::Multiplier) > 0;
    converter.GetGameObject().SetActive(shown);
    if (!shown) {
        return;
    }
    engine::TweenManager& tweens = engine::World::Current().Tweens();
    // This runs at each level reset, so the rotation started by the previous one is removed before
    // a new one begins.
    tweens.Kill(converter);
    tweens.LocalRotate(converter, {0, 0, 0}, {0, 360, 0}, {1.0f, engine::Ease::Linear, -1});
}

void GameManager::CreatePic() {
    ResManager& res = ResManager::I();
    // The new picture's cubes are mostly the old one's, taken straight back out of the pool.
    res.RecycleAllAround([&] { PlaceAllCubes(res); });
}

void GameManager::PlaceAllCubes(ResManager& res) {
    // Bodies are added to cubes by cutting, so the scan is skipped when nothing was cut. This test
    // has to come before _cutNum is cleared below.
    if (_cutNum > 0) {
        DropPooledBodies();
    }
    const MissionData& mission = RequiredMissionRow(DataManager::I().DataCenter.Mission);
    std::shared_ptr<engine::Texture> picture = res.LoadPic(mission);
    Required(picture.get(), "the picture " + ResManager::PicPath(mission));
    engine::MaterialPropertyBlock block;
    _missionNum = 0;
    _cutNum = 0;
    _levelReward = 0;
    const GameTuning& tuning = ConfigManager::I().SOConfig();
    // Zero would break the division below, and a negative step would give loops that place
    // nothing.
    if (tuning.CubeSize <= 0) {
        throw ContentError("the tuning record's CubeSize " + std::to_string(tuning.CubeSize) +
                           " is not a step");
    }
    // Samples an 800 by 800 area of the picture at every CubeSize-th pixel: a CubeSize of 10 reads
    // pixels 0, 10, up to 790 on each axis, for at most 6400 cubes.
    for (int i = 0; i < 800 / tuning.CubeSize; ++i) {
        for (int j = 0; j < 800 / tuning.CubeSize; ++j) {
            engine::Color pixel = picture->GetPixel(i * tuning.CubeSize, j * tuning.CubeSize);
            // Fully transparent pixels leave a hole and are not counted, so MissionProgress
            // compares cuts with cubes really placed.
            if (pixel.a == 0) {
                continue;
            }
            PlaceCube(res, {i, j, pixel, tuning.BoxAngle}, block);
            ++_missionNum;
        }
    }
}

// Cut cubes go back to the pool with their rigid bodies, which left the simulation as the cubes went idle. A
// body still on a cube when the pool hands it out again would make a Bullet body at once, only for PlaceCube
// to throw it away: thousands of them after a run. Asked to go now, while the cubes are idle, the bodies
// never join again.
void GameManager::DropPooledBodies() {
    for (engine::Transform* t : CreatePoint->Children()) {
        engine::GameObject& cube = t->GetGameObject();
        // Active cubes keep their bodies here; PlaceCube still removes one from any cube it takes.
        if (cube.ActiveSelf()) {
            continue;
        }
        if (auto* body = cube.GetComponent<engine::Rigidbody>()) {
            engine::GameObject::Destroy(body);
        }
    }
}

engine::GameObject* GameManager::PlaceCube(ResManager& res, const CubeCell& cell,
                                           engine::MaterialPropertyBlock& block) {
    engine::GameObject* cube = &Required(res.LoadRes(CubeKey), "the pool template ", CubeKey);
    // A placed cube must have no body, because Crusher::OnTriggerEnter cuts and counts a cube only
    // when it finds none.
    if (auto* body = cube->GetComponent<engine::Rigidbody>()) {
        engine::GameObject::Destroy(body);
    }
    engine::Transform& t = cube->GetTransform();
    t.SetParent(CreatePoint.Get(), true);
    // The draws go depth, turn, colour, so a seed rebuilds the same picture.
    float z = engine::Random::Range(PicScaleZ.x, PicScaleZ.y);
    float turn = engine::Random::Range(cell.BoxAngle.x, cell.BoxAngle.y);
    // Cells are one local unit apart whatever CubeSize is, so a smaller CubeSize makes a picture
    // with more cubes and a larger extent.
    t.SetLocalPose({static_cast<float>(cell.Column), static_cast<float>(cell.Row), z},
                   engine::Quat::Euler({0, turn, 0}), engine::Vec3::One());
    float f = engine::Random::Range(ColorRange.x, ColorRange.y);
    // One random factor scales the sampled colour, giving neighbouring cubes slightly different
    // shades: 0.9 turns a channel of 0.5 into 0.45. A ColorRange of 1 to 1 keeps the picture's own
    // colour.
    block.SetColor("_Color", cell.Pixel * f);
    Required(cube->GetComponent<engine::MeshRenderer>(), "the mesh renderer of the pool template ", CubeKey)
        .SetPropertyBlock(block);
    return cube;
}

void GameManager::ShowCursher() {
    float p = RequiredUpgradeRow(UpgradeType::Length).Parm;
    // Clears the previous vehicle before the new one is attached under the same point.
    TransformEx::DestroyAllChildren(*CrusherPoint);
    // The Length upgrade picks the template by name: its figure, written as text, is the last part
    // of the path.
    std::string path = "Saw/" + ShortFloatText(p);
    auto vehicle = engine::Resources::Load<engine::ObjectTemplate>(path);
    engine::GameObject* copy = Required(vehicle.get(), "the vehicle template " + path).Instantiate(nullptr);
    copy->GetTransform().SetParent(CrusherPoint.Get(), true);
    copy->GetTransform().SetLocalPosition({0, 0, 0});
    // Update and BeginGame reach the vehicle through this handle, so it has to be replaced
    // together with the vehicle.
    _crusherBody = &Required(copy->GetComponent<CrusherBody>(), "the CrusherBody of " + path);
    _crusherBody->ChangeSkin();
}

void GameManager::BeginGame() {
    JoyStick->GetGameObject().SetActive(true);
    engine::VirtualCamera& runCamera = *virtualCamera.at(RunCameraIndex);
    runCamera.Priority = 11;
    // ShowCursher builds a new vehicle at each reset, so the camera needs its targets set again
    // for each run. A vehicle must already exist here.
    engine::Transform* drive = &_crusherBody->DriveForce()->GetTransform();
    runCamera.Follow = drive;
    runCamera.LookAt = drive;
    UseOil = 0;
}

void GameManager::SetStartHook(std::function<void(GameManager&)> hook) {
    StartHook() = std::move(hook);
}

void GameManager::Start() {
    if (StartHook()) {
        StartHook()(*this);
    }
}

void GameManager::Update() {
    // Allows one haptic tap per frame; Crusher::Tap clears the flag when it uses it.
    _nowShake = true;
    // The joystick's visibility serves as the running state: BeginGame shows it and ResetGame
    // hides it, so no steering or fuel use happens in between runs.
    if (JoyStick && JoyStick->GetGameObject().ActiveSelf()) {
        MoveCrusher(JoyStick->Direction());
    }
}

void GameManager::MoveCrusher(engine::Vec2 direction) {
    if (!_crusherBody) {
        return;
    }
    // A zero direction is passed on too, which clears the drive force instead of leaving the last
    // one acting.
    _crusherBody->Move(direction);
    // Fuel grows with how far the stick is pushed, once per call: a length of 0.5 with a FlurRadio
    // of 0.02 adds 0.01, and a centred stick adds nothing.
    UseOil += direction.Length() * ConfigManager::I().SOConfig().FlurRadio;
}

} // namespace game
