// The road of a cube on the real level: the picture is built, the crusher is steered over it, cubes are cut,
// fall, turn into gold at the trigger and go back to the pool.

#include "engine/physics/Rigidbody.h"
#include "engine/ui/Joystick.h"
#include "game/config/ConfigManager.h"
#include "game/data/DataManager.h"
#include "game/gameplay/AddGold.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/ResManager.h"
#include "support/GameFixture.h"

#include <cmath>
#include <set>

using namespace game;

namespace {

class LevelRoadTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // The first frame runs the start-up sequence; a first start goes straight into a run.
        RunFrames(1);
    }

    int OpaqueSampledPixels() {
        const GameTuning& tuning = ConfigManager::I().SOConfig();
        auto pic = ResManager::I().LoadPic(*ConfigManager::I().GetMissionById(1));
        int n = 800 / tuning.CubeSize, count = 0;
        for (int i = 0; i < n; ++i) {
            for (int j = 0; j < n; ++j) {
                count += pic->GetPixel(i * tuning.CubeSize, j * tuning.CubeSize).a > 0 ? 1 : 0;
            }
        }
        return count;
    }

    // Adds the value of every gold pop-up that appeared since the last call.
    void CountNewPopUps() {
        std::set<uint64_t> active;
        for (const auto& object : world.Objects()) {
            if (auto* gold = object->GetComponent<AddGold>(); gold && object->ActiveInHierarchy()) {
                active.insert(object->Id());
                if (!_activeLastFrame.count(object->Id())) {
                    popped += gold->value;
                    ++popUps;
                }
            }
        }
        _activeLastFrame = std::move(active);
    }

    struct Cubes {
        int standing = 0, cut = 0, cutAndReturned = 0;
    };
    Cubes CountCubes() {
        Cubes c;
        for (const auto& object : world.Objects()) {
            if (object->Name() != "Cube") {
                continue;
            }
            bool body = object->GetComponent<engine::Rigidbody>() != nullptr;
            c.standing += !body && object->ActiveInHierarchy();
            c.cut += body;
            c.cutAndReturned += body && !object->ActiveSelf();
        }
        return c;
    }

    double popped = 0;
    int popUps = 0;

private:
    std::set<uint64_t> _activeLastFrame;
};

TEST_F(LevelRoadTest, ACubeGoesFromThePictureThroughTheCrusherToGold) {
    GameManager& gm = GameManager::I();
    BagDataCenter& record = DataManager::I().DataCenter;
    ASSERT_TRUE(gm.JoyStick->GetGameObject().ActiveSelf()) << "a first start begins a run at once";
    ASSERT_EQ(gm.CubeCount(), OpaqueSampledPixels());
    EXPECT_EQ(gm.CutCount(), 0);
    EXPECT_EQ(CountCubes().standing, gm.CubeCount());
    const float goldBefore = record.Gold();
    const float flurRadio = ConfigManager::I().SOConfig().FlurRadio;

    // Up into the picture, then sweep from side to side at part deflection.
    double fuel = 0;
    float lastProgress = 0;
    int rises = 0;
    for (int f = 0; f < 900; ++f) {
        engine::Vec2 dir =
            f < 90 ? engine::Vec2{0, 1} : engine::Vec2{std::sin(f * 0.03f) > 0 ? 0.9f : -0.9f, 0.2f};
        gm.JoyStick->SetInput(dir);
        fuel += gm.JoyStick->Direction().Length() * flurRadio;
        RunFrames(1);
        CountNewPopUps();
        rises += gm.MissionProgress() > lastProgress;
        lastProgress = gm.MissionProgress();
    }
    EXPECT_NEAR(gm.UseOil, fuel, 1e-3 * fuel) << "fuel used is |direction| x FlurRadio every frame";
    EXPECT_GT(rises, 10) << "the progress rises as cubes are cut";
    EXPECT_GT(gm.CutCount(), gm.CubeCount() / 10) << "the sweep cuts a good part of the picture";

    // Let the cut cubes slide down to the gold.
    gm.JoyStick->Release();
    for (int f = 0; f < 900; ++f) {
        RunFrames(1);
        CountNewPopUps();
    }
    Cubes cubes = CountCubes();
    EXPECT_EQ(cubes.cut, gm.CutCount()) << "every cut cube is counted, and counted once";
    EXPECT_EQ(cubes.standing, gm.CubeCount() - gm.CutCount());
    EXPECT_GT(cubes.cutAndReturned, gm.CutCount() / 4)
        << "cut cubes reach the gold trigger and go back to the pool";
    EXPECT_GT(popUps, 0);
    EXPECT_FLOAT_EQ(gm.LevelReward(), static_cast<float>(popped)) << "the run's reward is the pop-ups' sum";
    EXPECT_FLOAT_EQ(record.Gold() - goldBefore, gm.LevelReward()) << "each pop-up credits the record too";
    EXPECT_FLOAT_EQ(gm.MissionProgress(), static_cast<float>(gm.CutCount()) / gm.CubeCount());
}

} // namespace
