// The gold converter on the real level: a cut cube reaching the gold trigger credits each pop-up's value
// times the Multiplier row's figure once the upgrade is bought, to the record and to the run alike, and each
// pop-up shows the amount it credited.

#include "GameViewFixture.h"

#include "engine/physics/Rigidbody.h"
#include "engine/ui/GUI.h"
#include "game/core/NumberText.h"
#include "game/gameplay/AddGold.h"
#include "game/gameplay/GoldTrigger.h"
#include "game/gameplay/ResManager.h"
#include "support/LogCapture.h"

#include <algorithm>
#include <set>

using namespace game;

namespace {

// Drops a cut cube onto the gold trigger of the running game and checks the pop-ups that follow.
// The fixture makes the cube, collects the active AddGold components and looks up drawn labels.
// One suite starts from a stored Multiplier level and holds pop-up, label, record and run reward
// against the same products; the other repeats the drop and gathers the pop-up counts found in the
// log. Both press play, drop, then run frames, because the results are read after those frames.
class GoldConversionFixture : public testing_support::GameViewFixture {
protected:
    // A cut cube let go right at the gold trigger.
    void DropCubeIntoGoldTrigger() {
        engine::GameObject* cube = ResManager::I().LoadRes("Cube");
        cube->GetTransform().SetPosition(Game().GoldTrigger->GetTransform().Position());
        auto* body = cube->AddComponent<engine::Rigidbody>();
        // Without gravity the cube does not fall away from the trigger while the frames run.
        body->SetUseGravity(false);
    }

    std::vector<AddGold*> ActivePopUps() {
        std::vector<AddGold*> out;
        for (const auto& object : world.Objects()) {
            // Inactive objects are skipped, so a pop-up that is not on show does not enter the
            // sum.
            if (auto* gold = object->GetComponent<AddGold>(); gold && object->ActiveInHierarchy()) {
                out.push_back(gold);
            }
        }
        return out;
    }

    // Compares whole texts, so "+5" does not match a label "+50". It reads the current frame's
    // labels, so run frames first.
    static bool Labelled(const std::string& text) {
        const auto& labels = engine::GUI::FrameLabels();
        return std::any_of(labels.begin(), labels.end(),
                           [&](const engine::GUILabel& l) { return l.Text == text; });
    }
};

class GoldMultiplierTest : public GoldConversionFixture, public testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        // Set before the base SetUp runs, so the record is in place by then. Parameter 2 gives
        // {"FirstTime":false,"UpgradeLevel":{"Multiplier":2}}.
        StoredRecord =
            R"({"FirstTime":false,"UpgradeLevel":{"Multiplier":)" + std::to_string(GetParam()) + "}}";
        GoldConversionFixture::SetUp();
    }
};

TEST_P(GoldMultiplierTest, EachPopUpCreditsItsValueTimesTheConverterFigure) {
    const int level = GetParam();
    // Level 0 is the upgrade not yet bought: the factor is 1 and no row is looked up.
    const float figure = level == 0 ? 1.0f : UpgradeRow(UpgradeType::Multiplier, level).Parm;
    Press(*View().m_Btn_Play);
    const float goldBefore = Record().Gold();
    DropCubeIntoGoldTrigger();
    RunFrames(3);

    std::vector<AddGold*> popUps = ActivePopUps();
    ASSERT_FALSE(popUps.empty()) << "the cube turned into gold";
    float expected = 0;
    for (const AddGold* gold : popUps) {
        EXPECT_FLOAT_EQ(gold->Credited(), gold->value * figure) << "a pop-up worth " << gold->value;
        EXPECT_TRUE(Labelled("+" + GeneralFloatText(gold->value * figure)))
            << "the pop-up shows what it credited";
        expected += gold->value * figure;
    }
    EXPECT_FLOAT_EQ(Record().Gold() - goldBefore, expected);
    EXPECT_FLOAT_EQ(Game().LevelReward(), expected) << "the run's gold is what was credited";
}

INSTANTIATE_TEST_SUITE_P(MultiplierLevels, GoldMultiplierTest, testing::Values(0, 1, 2, 4),
                         [](const testing::TestParamInfo<int>& param) {
                             return "Level" + std::to_string(param.param);
                         });

using GoldCountTest = GoldConversionFixture;

TEST_F(GoldCountTest, ACubeGivesFromTheFirstRewardNumberOfPopUpsUpToButNotIncludingTheSecond) {
    const MissionData& mission = Mission(Record().Mission);
    const int low = mission.Rewardnum.at(0), high = mission.Rewardnum.at(1);
    // At least two counts must be possible. With low 2 and high 5 they are 2, 3 and 4, which is
    // high - low = 3 different values.
    ASSERT_LT(low + 1, high) << "the first mission's row offers a choice";
    std::set<std::string> keys;
    for (float gold : mission.Rewardgold) {
        keys.insert(ShortFloatText(gold));
    }
    Press(*View().m_Btn_Play);
    std::set<int> seen;
    testing_support::LogCapture log;
    for (int cube = 0; cube < 60; ++cube) {
        // Cleared for each cube, so the count below belongs to this drop alone.
        log.Clear();
        DropCubeIntoGoldTrigger();
        RunFrames(2);
        // The trigger writes each pop-up's key as a line of its own.
        int count = static_cast<int>(std::count_if(log.Lines.begin(), log.Lines.end(),
                                                   [&](const std::string& l) { return keys.count(l); }));
        seen.insert(count);
    }
    EXPECT_EQ(*seen.begin(), low);
    EXPECT_EQ(*seen.rbegin(), high - 1) << "the second number itself never comes up";
    EXPECT_EQ(static_cast<int>(seen.size()), high - low) << "every count between them comes up";
}

} // namespace
