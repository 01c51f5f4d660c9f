// The drag-to-steer hint: a new player's first run shows it until the first drag, and no run after that
// shows it again, in this session or the next; a player with finished runs behind them never sees it.

#include "GameViewFixture.h"

#include "engine/ui/Joystick.h"
#include "game/views/SteerHint.h"

using game::GameView;

namespace {

class SteerHintTest : public testing_support::GameViewFixture {
protected:
    static game::SteerHint& Hint() {
        engine::Transform* node = View().GetTransform().Find("SteerHint");
        if (!node || !node->GetGameObject().GetComponent<game::SteerHint>()) {
            throw std::logic_error("the main screen has no steering hint");
        }
        return *node->GetGameObject().GetComponent<game::SteerHint>();
    }
    void Steer(engine::Vec2 direction, int frames) {
        for (int i = 0; i < frames; ++i) {
            Game().JoyStick->SetInput(direction);
            RunFrames(1);
        }
        Game().JoyStick->Release();
        RunFrames(1);
    }
    // Back to the menu and into a new run.
    void NextRun() {
        Press(*View().m_Btn_Back);
        RunFrames(2);
        EXPECT_FALSE(Hint().Showing()) << "no hint in the menu";
        Press(*View().m_Btn_Play);
        RunFrames(2);
    }
    bool SeenFileWritten() const {
        return std::filesystem::exists(dataDir.Path() / game::SteerHint::SeenKey);
    }
};

class FirstStartTest : public SteerHintTest {
protected:
    FirstStartTest() { StoredRecord.clear(); }
};

TEST_F(FirstStartTest, TheFirstRunShowsTheHintUntilTheFirstDragAndNoRunShowsItAfter) {
    RunFrames(2);
    ASSERT_EQ(View().CurrentStatus(), GameView::Status::Play) << "the first start goes straight into a run";
    EXPECT_TRUE(Hint().Showing());
    RunSeconds(2);
    EXPECT_TRUE(Hint().Showing()) << "it waits for the player, however long";
    EXPECT_FALSE(SeenFileWritten());

    Steer({1, 0}, 10);
    EXPECT_FALSE(Hint().Showing());
    EXPECT_TRUE(SeenFileWritten());

    NextRun();
    EXPECT_FALSE(Hint().Showing());
}

TEST_F(FirstStartTest, ARunLeftWithoutSteeringKeepsTheHintForTheNextRun) {
    RunFrames(2);
    NextRun();
    EXPECT_TRUE(Hint().Showing());
    Steer({0, 1}, 5);
    EXPECT_FALSE(Hint().Showing());
}

class NextStartTest : public SteerHintTest {
protected:
    void SetUp() override {
        // The hint was seen in an earlier session, before the first run was over.
        dataDir.Write(game::SteerHint::SeenKey, "seen\n");
        StoredRecord = R"({"FirstTime":true})";
        SteerHintTest::SetUp();
    }
};

TEST_F(NextStartTest, AHintSeenInAnEarlierSessionIsNotShownAgain) {
    RunFrames(2);
    ASSERT_EQ(View().CurrentStatus(), GameView::Status::Play);
    EXPECT_FALSE(Hint().Showing());
}

class ReturningPlayerTest : public SteerHintTest {
protected:
    // A save from before the hint existed: runs finished, no file of the hint's.
    ReturningPlayerTest() { StoredRecord = R"({"FirstTime":false,"GameTime":1})"; }
};

TEST_F(ReturningPlayerTest, APlayerWithFinishedRunsNeverSeesTheHint) {
    Press(*View().m_Btn_Play);
    RunFrames(2);
    EXPECT_FALSE(Hint().Showing());
}

} // namespace
