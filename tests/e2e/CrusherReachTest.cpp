// The Power upgrade on the real level: it widens the crushing zone, the reach that cuts, so the same steering
// for the same time cuts clearly more at its highest level than at level 0.

#include "SteeredRun.h"

#include "engine/physics/SphereCollider.h"
#include "game/gameplay/Crusher.h"

using namespace game;

namespace {

class CrusherReachTest : public testing_support::SteeredRunFixture {
protected:
    void SetUp() override {
        StoredRecord = R"({"FirstTime":false,"Mission":6})";
        SteeredRunFixture::SetUp();
    }

    static int HighestPowerLevel() {
        int top = 0;
        for (const MissionData& m : ConfigManager::I().MissionTable().dataArray) {
            top = std::max(top, m.Power);
        }
        return top;
    }

    // The reach of the vehicle now standing, in world units.
    float ZoneRadius() {
        engine::GameObject& zone = world.FindObjectOfType<Crusher>()->GetGameObject();
        return zone.GetComponent<engine::SphereCollider>()->Radius() * zone.GetTransform().LossyScale().x;
    }
};

// One steered run of ten seconds is chaotic: a cube knocked one way or the other changes the share by a few
// points. Summed over three pictures the gain of the wider zone stands well clear of that noise.
TEST_F(CrusherReachTest, TheHighestPowerCutsClearlyMoreThanLevelZeroInTheSameTime) {
    constexpr int Frames = 600;
    constexpr int Missions[] = {4, 6, 8};
    const float reachAtZero = ZoneRadius();
    double atZero = 0;
    double atTop = 0;
    float reachAtTop = 0;
    for (int mission : Missions) {
        for (int level : {0, HighestPowerLevel()}) {
            Record().Mission = mission;
            Record().UpgradeLevel[UpgradeType::Power] = level;
            Reopen();
            (level == 0 ? atZero : atTop) += TimedRun(Frames);
            if (level > 0) {
                reachAtTop = ZoneRadius();
            }
        }
    }
    const float figure =
        UpgradeRow(UpgradeType::Power, HighestPowerLevel()).Parm / UpgradeRow(UpgradeType::Power, 0).Parm;
    EXPECT_NEAR(reachAtTop / reachAtZero, figure, 1e-4f) << "the zone widens with the Power row's figure";
    EXPECT_GT(atTop, atZero * 1.25) << "cut over three pictures at level 0: " << atZero
                                    << ", at the top: " << atTop;
}

} // namespace
