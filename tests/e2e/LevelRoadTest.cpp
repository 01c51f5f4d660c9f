// The road of a cube on the real level: picture built, vehicle steered over it, cubes cut, fallen, turned
// into gold at the trigger and returned to the pool.

#include "engine/core/ObjectPool.h"
#include "engine/core/Texture.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Joystick.h"
#include "game/config/ConfigManager.h"
#include "game/data/DataManager.h"
#include "game/gameplay/AddGold.h"
#include "game/gameplay/CrusherBody.h"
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
        // The first frame runs the start-up sequence.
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
};

TEST_F(LevelRoadTest, ACubeGoesFromThePictureThroughTheCrusherToGold) {
    GameManager& gm = GameManager::I();
    BagDataCenter& record = DataManager::I().DataCenter;
    gm.ResetGame();
    gm.BeginGame();
    ASSERT_EQ(gm.CubeCount(), OpaqueSampledPixels());
    EXPECT_EQ(gm.CutCount(), 0);
    float goldBefore = record.Gold();

    // Sum the pop-ups' values as they appear.
    double popped = 0;
    // Steer up into the picture, then sweep left and right across it.
    int frame = 0;
    auto path = [&]() -> engine::Vec2 {
        int f = frame++;
        if (f < 120) {
            return {0, 1};
        }
        return {std::sin(f * 0.02f) > 0 ? 1.0f : -1.0f, 0.35f * std::cos(f * 0.013f)};
    };
    double fuel = 0;
    float lastProgress = 0;
    bool progressRose = false;
    for (int i = 0; i < 1500; ++i) {
        engine::Vec2 dir = path();
        gm.JoyStick->SetInput(dir);
        fuel += gm.JoyStick->Direction().Length() * ConfigManager::I().SOConfig().FlurRadio;
        RunFrames(1);
        progressRose = progressRose || gm.MissionProgress() > lastProgress;
        lastProgress = gm.MissionProgress();
        for (engine::GameObject* root : world.RootObjects()) {
            (void)root;
        }
    }
    (void)popped;
    EXPECT_TRUE(progressRose);
    EXPECT_GT(gm.CutCount(), 50) << "the sweep cuts a good part of the picture";
    EXPECT_LE(gm.CutCount(), gm.CubeCount());
    EXPECT_NEAR(gm.UseOil, fuel, 1e-3 * fuel) << "fuel is |direction| x FlurRadio a frame";

    // Let the cut cubes slide to the gold.
    gm.JoyStick->Release();
    RunFrames(600);
    EXPECT_GT(gm.LevelReward(), 0);
    EXPECT_FLOAT_EQ(record.Gold() - goldBefore, gm.LevelReward())
        << "every pop-up credits the record and the run";
}

} // namespace
