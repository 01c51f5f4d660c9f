// A long session in one process plays as well as its first runs: run after run on the same mission with the
// same upgrades, the crusher steered the same way, cuts as much of the picture late in the session as early.

#include "SteeredRun.h"
#include "engine/physics/Rigidbody.h"
#include "game/gameplay/ConveyorBelt.h"

#include <numeric>

using namespace game;

namespace {

class LongSessionTest : public testing_support::SteeredRunFixture {
protected:
    void SetUp() override {
        // A mission with a big picture, the belt bought (its list of cubes is where runs used to leave their
        // traces) and a crusher strong enough to cut through.
        StoredRecord = R"({"FirstTime":false,"Mission":7,"GameTime":0,)"
                       R"("UpgradeLevel":{"Treadmill":3,"Fuil":2,"Length":2,"Size":4}})";
        SteeredRunFixture::SetUp();
    }
};

TEST_F(LongSessionTest, LateRunsCutAsMuchAsTheFirstOnes) {
    constexpr int Runs = 12;
    constexpr int FramesPerRun = 900;
    std::vector<double> shares;
    for (int run = 0; run < Runs; ++run) {
        shares.push_back(TimedRun(FramesPerRun));
        ASSERT_LT(shares.back(), ConfigManager::I().SOConfig().MissionProgress) << "the run must stay open";
    }
    auto mean = [](auto begin, auto end) { return std::accumulate(begin, end, 0.0) / (end - begin); };
    // Four runs a side: one run on its own can miss by several points.
    double early = mean(shares.begin(), shares.begin() + 4);
    double late = mean(shares.end() - 4, shares.end());
    std::string all;
    for (double s : shares) {
        all += std::to_string(static_cast<int>(s * 100 + 0.5)) + "% ";
    }
    EXPECT_GT(late, early * 0.9) << "cut per run: " << all;
    size_t cutCubesInPlay = 0;
    for (const auto& object : world.Objects()) {
        cutCubesInPlay += object->ActiveInHierarchy() && object->GetComponent<engine::Rigidbody>() ? 1 : 0;
    }
    EXPECT_LE(Game().ConveyorBelt->onBelt.size(), cutCubesInPlay) << "the belt lists only cubes in play";
}

TEST_F(LongSessionTest, ADroppedRunLeavesNoCubeListedOnTheBelt) {
    Press(*View().m_Btn_Play);
    for (int i = 0; i < 600; ++i) {
        Steer();
        RunFrames(1);
    }
    ASSERT_GT(Game().ConveyorBelt->onBelt.size(), 0u) << "cubes rode the belt";
    // The new picture takes the same cubes from the pool within the frame of the press.
    Press(*View().m_Btn_Back);
    RunFrames(1);
    EXPECT_TRUE(Game().ConveyorBelt->onBelt.empty());
}

} // namespace
