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

TEST_F(CrusherReachTest, TheHighestPowerCutsClearlyMoreThanLevelZeroInTheSameTime) {
    constexpr int Frames = 600;
    const float reachAtZero = ZoneRadius();
    const double atZero = TimedRun(Frames);
    Record().UpgradeLevel[UpgradeType::Power] = HighestPowerLevel();
    Reopen();
    const float reachAtTop = ZoneRadius();
    const double atTop = TimedRun(Frames);
    const float figure =
        UpgradeRow(UpgradeType::Power, HighestPowerLevel()).Parm / UpgradeRow(UpgradeType::Power, 0).Parm;
    EXPECT_NEAR(reachAtTop / reachAtZero, figure, 1e-4f) << "the zone widens with the Power row's figure";
    EXPECT_GT(atTop, atZero * 1.25) << "cut at level 0: " << atZero << ", at the top: " << atTop;
}

} // namespace
