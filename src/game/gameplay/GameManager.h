#pragma once
// Runs the level: builds the mission's picture from pooled cubes, places the vehicle the upgrades choose,
// starts a run and, during it, steers the vehicle and accounts the fuel. It keeps the run's counters; the
// main screen decides when a run ends.

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "game/core/Singleton.h"

#include <climits>
#include <functional>
#include <vector>

namespace engine {
class Joystick;
class MaterialPropertyBlock;
class VirtualCamera;
} // namespace engine

namespace game {

class ConveyorBelt;
class CrusherBody;
class GoldTrigger;
class ResManager;

class GameManager : public Singleton<GameManager> {
public:
    // Scene references.
    engine::Handle<game::GoldTrigger> GoldTrigger;
    engine::Handle<engine::Transform> YouXiang;
    engine::Handle<game::ConveyorBelt> ConveyorBelt;
    engine::Handle<engine::Transform> GoldChange;
    engine::Handle<engine::Transform> GoldChangeItem;
    engine::Handle<engine::Transform> CrusherPoint;
    engine::Handle<engine::Transform> CreatePoint;
    engine::Vec2 PicScaleZ{0, 0};
    engine::Vec2 ColorRange{1, 1};
    int PicIndex = 0;
    engine::Handle<engine::Joystick> JoyStick;
    std::vector<engine::Handle<engine::VirtualCamera>> virtualCamera;
    engine::Handle<engine::GameObject> TreadmillEffect;
    engine::Handle<engine::GameObject> FuilEffect;
    engine::Handle<engine::GameObject> MultiplierEffect;

    // Fuel used in the current run.
    float UseOil = 0;
    // Runs that ended out of fuel since the last completed mission.
    int PlayTime = 0;

    float LevelReward() const { return _levelReward; }
    bool NowShake() const { return _nowShake; }
    void SetNowShake(bool value) { _nowShake = value; }
    // Cubes cut over cubes in the picture.
    float MissionProgress() const { return static_cast<float>(_cutNum) / static_cast<float>(_missionNum); }
    int CubeCount() const { return _missionNum; }
    int CutCount() const { return _cutNum; }
    CrusherBody* Crusher() const { return _crusherBody.Get(); }

    void Init() override;
    void ResetGame();
    void CreatePic();
    void ShowCursher();
    void BeginGame();
    void MoveCrusher(engine::Vec2 direction);
    void AddCutNum() { ++_cutNum; }
    void AddLevelReward(float value) { _levelReward += value; }
    bool IsConnectedInternet() const;

    // Runs the start hook once, before this manager's first frame.
    void Start() override;
    // What Start runs: the game's start-up sequence, installed by the registration that sits above every
    // gameplay folder, so this manager never reaches up into it. Empty runs nothing.
    static void SetStartHook(std::function<void(GameManager&)> hook);
    void Update() override;
    void Read(engine::FieldReader& reader) override;

private:
    void ShowGoldChange();
    // One cell of the picture: its column and row, the pixel sampled there, the tuning's range of turns.
    struct CubeCell {
        int Column;
        int Row;
        engine::Color Pixel;
        engine::Vec2 BoxAngle;
    };
    void DropPooledBodies();
    void PlaceAllCubes(ResManager& res);
    engine::GameObject* PlaceCube(ResManager& res, const CubeCell& cell,
                                  engine::MaterialPropertyBlock& block);

    float _levelReward = 0;
    // The largest value, so the progress reads 0 before the first picture is built.
    int _missionNum = INT_MAX;
    int _cutNum = 0;
    engine::Handle<CrusherBody> _crusherBody;
    bool _nowShake = true;
};

} // namespace game
