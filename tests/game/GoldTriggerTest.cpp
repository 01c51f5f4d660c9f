/*
 * Checks what happens when a cube enters the gold trigger. The cube goes back to the pool, a
 * number of pop-ups is drawn from the mission, each value is chosen by weight, and the pop-ups
 * appear under the spawn point and credit their value; then the converter item pulses and the gold
 * sound is requested. Each test first loads a mission row, then sends a cube in with Convert and
 * reads the pop-ups, scale, balance or log. Lifetimes and pulses are measured in frames of 1/60 s.
 */
#include "GameplayWorld.h"

#include "engine/core/Tween.h"
#include "game/data/DataManager.h"
#include "game/gameplay/AddGold.h"
#include "game/gameplay/GoldTrigger.h"
#include "game/gameplay/ResManager.h"
#include "game/platform/AudioManager.h"
#include "support/LogCapture.h"

using game::GoldTrigger;
using Lines = std::vector<std::string>;

namespace {

TEST(GoldTriggerChooseIndexTest, TheDrawWalksTheWeightsInOrderAndChoosesAtTheFirstItIsBelow) {
    struct Case {
        std::vector<int> weights;
        int r;
        size_t index;
    };
    // Weights 70, 25 and 5 have running totals 70, 95 and 100, so 69 picks index 0, 70 and 94 pick
    // 1, and 95 picks 2. A weight of 0 is never below the draw's reach, so {0, 10} gives 1 even
    // for a draw of 0. With no weight to hit, the answer falls back to 0.
    const Case cases[] = {
        {{70, 25, 5}, 0, 0},  {{70, 25, 5}, 69, 0}, {{70, 25, 5}, 70, 1}, {{70, 25, 5}, 80, 1},
        {{70, 25, 5}, 94, 1}, {{70, 25, 5}, 95, 2}, {{70, 25, 5}, 99, 2}, {{0, 10}, 0, 1},
        {{0, 10}, 9, 1},      {{0, 0, 0}, 0, 0},    {{}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "r " << c.r << " over " << c.weights.size() << " weights");
        EXPECT_EQ(GoldTrigger::ChooseIndex(c.weights, c.r), c.index);
    }
}

class GoldTriggerTest : public game_tests::GameplayWorld {
protected:
    // The order counts: template files are written before the pool that names them is built, and
    // the pool is initialised before any test takes a cube from it.
    GoldTriggerTest() {
        Assets.Write("Prefabs/Cube.json", R"({"name":"Cube"})");
        for (const char* value : {"1", "5", "20"}) {
            Assets.Write(std::string("Prefabs/Gold") + value + ".json",
                         std::string(R"({"name":"Gold)") + value +
                             R"(","components":[{"type":"AddGold","value":)" + value + "}]}");
        }
        Build("Pool", R"({"name":"Pool","components":[{"type":"ResManager","Templates":[
            {"Key":"Cube","Template":"Prefabs/Cube"},{"Key":"1","Template":"Prefabs/Gold1"},
            {"Key":"5","Template":"Prefabs/Gold5"},{"Key":"20","Template":"Prefabs/Gold20"}]}]})");
        game::ResManager::I().Init();
        // The manager and the trigger share one object, and both find their children by path from
        // the level's name.
        engine::GameObject* level = Build("Level", R"({"name":"Level",
            "components":[{"type":"GameManager","GoldChangeItem":"Level/Item"},
                          {"type":"GoldTrigger","CreateGoldPoint":"Level/Spawn"}],
            "children":[{"name":"Item"},{"name":"Spawn","position":[0,5,0]}]})");
        Trigger = level->GetComponent<GoldTrigger>();
        Item = level->GetTransform().Find("Item");
        Spawn = level->GetTransform().Find("Spawn");
    }

    void Mission(const std::string& rewardnum, const std::string& weights,
                 const std::string& gold = "[1,5,20]") {
        // One mission row, where the weights match the gold values by position. It has to be
        // loaded before Convert.
        LoadTables(R"([{"id":1,"rewardnum":)" + rewardnum + R"(,"rewardgold":)" + gold +
                   R"(,"rewardweight":)" + weights + "}]");
    }
    // Sends a pooled cube into the trigger; the cube it was.
    engine::GameObject* Convert() {
        engine::GameObject* cube = game::ResManager::I().LoadRes("Cube");
        // The pool may hand out a cube from an earlier conversion that already has its collider,
        // so a second one is not added.
        if (!cube->GetComponent<engine::Collider>()) {
            cube->AddComponent<engine::BoxCollider>();
        }
        // Calls the handler directly, so no physics step is needed to produce the contact.
        Trigger->OnTriggerEnter(*cube->GetComponent<engine::Collider>());
        return cube;
    }
    // The names of the shown pop-ups under the spawn point, in child order.
    Lines PopUps() const {
        Lines names;
        for (int i = 0; i < Spawn->ChildCount(); ++i) {
            engine::GameObject& child = Spawn->GetChild(i)->GetGameObject();
            // A returned pop-up can stay under the spawn point while hidden, so only active
            // children count as shown.
            if (child.ActiveSelf()) {
                names.push_back(child.Name());
            }
        }
        return names;
    }
    float Gold() const { return game::DataManager::I().DataCenter.Gold(); }

    GoldTrigger* Trigger = nullptr;
    engine::Transform* Item = nullptr;
    engine::Transform* Spawn = nullptr;
};

struct CountCase {
    const char* rewardnum;
    const char* weights;
    Lines popUps;
};

// GoogleTest finds this by argument type and uses it to describe a failing case readably.
void PrintTo(const CountCase& c, std::ostream* os) {
    *os << "Rewardnum " << c.rewardnum << ", weights " << c.weights;
}

class GoldTriggerCountTest : public GoldTriggerTest, public testing::WithParamInterface<CountCase> {};

TEST_P(GoldTriggerCountTest, TheCountOfPopUpsFollowsRewardnumEachChosenByWeightAndLogged) {
    const CountCase& c = GetParam();
    Mission(c.rewardnum, c.weights);
    testing_support::LogCapture log;
    engine::GameObject* cube = Convert();
    EXPECT_FALSE(cube->ActiveSelf()) << "the cube went back to the pool";
    Lines names = PopUps();
    EXPECT_EQ(names, c.popUps);
    Lines keys;
    for (const std::string& name : names) {
        // Drops the four letters of "Gold", so "Gold20" becomes the key "20".
        keys.push_back(name.substr(4));
    }
    EXPECT_EQ(log.Lines, keys) << "each draw's key is a log line";
}

// Where pop-ups appear, the weights leave a single possible choice, so the expected names do not
// depend on the random seed.
INSTANTIATE_TEST_SUITE_P(Rewards, GoldTriggerCountTest,
                         testing::Values(CountCase{"[2,2]", "[0,1,0]", {"Gold5", "Gold5"}},
                                         // all weights 0: the first value
                                         CountCase{"[3,3]", "[0,0,0]", {"Gold1", "Gold1", "Gold1"}},
                                         CountCase{"[1,1]", "[0,0,7]", {"Gold20"}},
                                         // the second number is left out: neighbours give the first
                                         CountCase{"[2,3]", "[0,1,0]", {"Gold5", "Gold5"}},
                                         CountCase{"[0,1]", "[1,1,1]", {}}));

TEST_F(GoldTriggerTest, NoPopUpStillRemovesTheCubePulsesAndAsksForTheGoldSound) {
    Mission("[0,0]", "[1,1,1]");
    // A scale of 3 makes the pulse's return to 1 visible.
    Item->SetLocalScale({3, 3, 3});
    engine::GameObject* cube = Convert();
    EXPECT_FALSE(cube->ActiveSelf());
    EXPECT_TRUE(PopUps().empty());
    EXPECT_EQ(Item->LocalScale(), engine::Vec3::One()) << "the pulse starts from 1";
    // The flag turns false once the sound has been asked for; the test with a missing template
    // expects it still true.
    EXPECT_FALSE(game::AudioManager::I().GoldCanShow());
    EXPECT_EQ(Gold(), 0);
}

TEST_F(GoldTriggerTest, APopUpSitsUnderTheSpawnPointAtTheTunedSidewaysOffset) {
    Mission("[1,1]", "[1,0,0]");
    Convert();
    ASSERT_EQ(PopUps().size(), 1u);
    engine::Transform& popUp = *Spawn->GetChild(0);
    // Both ends of the offset range are 0.25, which fixes the random draw, and only x is moved.
    EXPECT_EQ(popUp.LocalPosition(), (engine::Vec3{0.25f, 0, 0})) << "GoldPos is (0.25, 0.25)";
}

TEST_F(GoldTriggerTest, ThePulseGrowsTheItemToOnePointFourInAFifthOfASecondAndStaysThere) {
    Mission("[0,0]", "[1,1,1]");
    Convert();
    // 0.2 s is 12 frames. After 11 the pulse must still be growing, and two more take it past the
    // end.
    RunFrames(FramesIn(0.2f) - 1);
    float growing = Item->LocalScale().x;
    EXPECT_GT(growing, 1.0f);
    EXPECT_LT(growing, 1.4f) << "not done before 0.2 s";
    RunFrames(2);
    EXPECT_FLOAT_EQ(Item->LocalScale().x, 1.4f);
    RunFrames(30);
    EXPECT_EQ(Item->LocalScale(), (engine::Vec3{1.4f, 1.4f, 1.4f}));

    Convert();
    EXPECT_EQ(Item->LocalScale(), engine::Vec3::One()) << "the next pulse restarts from 1";
}

TEST_F(GoldTriggerTest, APulseDuringAPulseReplacesItAndRunsItsOwnFifthOfASecond) {
    Mission("[0,0]", "[1,1,1]");
    Convert();
    // Six frames in, the first pulse is half done. Left running, it would reach 1.4 at the sixth
    // frame of the second, which the loop below would catch.
    RunFrames(FramesIn(0.1f));
    Convert();
    EXPECT_EQ(World.Tweens().ActiveCount(), 1u) << "the first pulse was stopped, nothing else tweens here";
    for (int frame = 1; frame < FramesIn(0.2f); ++frame) {
        RunFrames(1);
        EXPECT_LT(Item->LocalScale().x, 1.4f) << "frame " << frame << " of the second pulse";
    }
}

TEST_F(GoldTriggerTest, AValueWithoutATemplateEndsTheConversionWithoutPulseOrSound) {
    // All the weight is on 7, which has no template. Two pop-ups are asked for, but the first
    // failure ends the conversion, so just one key and one error are logged.
    Mission("[2,2]", "[1,0]", "[7,5]");
    Item->SetLocalScale({3, 3, 3});
    testing_support::LogCapture log;
    engine::GameObject* cube = Convert();
    EXPECT_FALSE(cube->ActiveSelf());
    EXPECT_TRUE(PopUps().empty());
    EXPECT_EQ(Item->LocalScale(), (engine::Vec3{3, 3, 3}));
    EXPECT_TRUE(game::AudioManager::I().GoldCanShow());
    EXPECT_EQ(log.Lines.size(), 2u) << "the key, then the error naming it";
}

TEST_F(GoldTriggerTest, APopUpCreditsItsValueAsItAppearsAndLeavesAfterGoldTime) {
    Mission("[1,1]", "[0,1,0]");
    Convert();
    // No frame has run yet, so the credit comes with the appearance and not at the end of the
    // lifetime.
    EXPECT_EQ(Gold(), 5);
    EXPECT_EQ(game::GameManager::I().LevelReward(), 5);
    // GoldTime is 30 frames: the pop-up must be there after 28 and gone after 31.
    RunFrames(FramesIn(0.5f) - 2);
    EXPECT_EQ(PopUps(), Lines{"Gold5"}) << "GoldTime is 0.5 s";
    RunFrames(3);
    EXPECT_TRUE(PopUps().empty());
    EXPECT_EQ(Gold(), 5) << "leaving takes nothing back";
}

TEST_F(GoldTriggerTest, APopUpRecycledEarlyIsNotReturnedAgainByItsFirstLifetime) {
    Mission("[1,1]", "[1,0,0]");
    Convert();
    RunFrames(FramesIn(0.25f));
    game::ResManager::I().RecycleAll();
    Convert(); // the same pop-up handed out again, a fresh lifetime from here
    ASSERT_EQ(PopUps(), Lines{"Gold1"});
    // Now 32 frames have passed since the first appearance but only 17 since the second. A timer
    // left over from the first would have hidden the pop-up by this point.
    RunFrames(FramesIn(0.25f) + 2);
    EXPECT_EQ(PopUps(), Lines{"Gold1"}) << "the first lifetime's end must not hide it";
    RunFrames(FramesIn(0.25f));
    EXPECT_TRUE(PopUps().empty());
    // Two appearances of value 1 make 2; recycling early cancels the lifetime but not the credit.
    EXPECT_EQ(Gold(), 2) << "both appearances stay credited";
    EXPECT_EQ(game::GameManager::I().LevelReward(), 2);
}

} // namespace
