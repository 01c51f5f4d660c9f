/*
 * Checks the game's money rules: how a balance changes and is announced, how an amount becomes
 * text, and when an upgrade can no longer be bought. The balance tests register two recording
 * views with the UI manager, then change a local record and compare what each view received. The
 * upgrade tests load small tables, write levels and a mission number into the shared DataManager
 * record, and ask for a verdict. A log capture separates an ordinary refusal from a missing table
 * row.
 */
#include "GameTestWorld.h"

#include "game/data/DataManager.h"
#include "game/ui/AbstractUI.h"
#include "game/ui/UIManager.h"
#include "support/LogCapture.h"

#include <map>

using game::BagDataCenter;
using game::DataManager;
using game::UIinfo;
using game::UpgradeType;
using testing_support::LogCapture;

namespace {

// Keeps the kind of each notification in arrival order and drops the payload, so comparing the
// whole list catches a repeated message as well as a lost one.
struct RecordingView : game::AbstractUI {
    std::vector<UIinfo> Received;
    void GetBindComponents(engine::GameObject&) override {}
    void Notif(UIinfo info, std::any) override { Received.push_back(info); }
    void OnBtnClick(engine::Button*) override {}
};

class ChangeGoldTest : public game_tests::GameTestWorld {
protected:
    // The manager component comes first because the views are parented to its static Transform,
    // read in the very next statement.
    ChangeGoldTest() {
        engine::GameObject::CreateUI("UIRoot")->AddComponent<game::UIManager>();
        engine::GameObject* hidden = engine::GameObject::CreateUI("Hidden", game::UIManager::Transform.Get());
        // The object is switched off before its view is added, so this view starts out hidden.
        hidden->SetActive(false);
        Shown = engine::GameObject::CreateUI("Shown", game::UIManager::Transform.Get())
                    ->AddComponent<RecordingView>();
        Hidden = hidden->AddComponent<RecordingView>();
        game::UIManager::_allUI->emplace_back(Shown);
        game::UIManager::_allUI->emplace_back(Hidden);
    }
    RecordingView* Shown;
    RecordingView* Hidden;
};

TEST_F(ChangeGoldTest, DebitsBelowZeroAreRefusedCreditsAreCappedAndEveryViewHearsOfIt) {
    struct Case {
        float start, num;
        bool changed;
        float after;
    };
    // Reaching exactly 0 is allowed (50 - 50), while 49 - 50 would be -1 and leaves 49. A credit
    // at the cap changes nothing yet still returns true, as does a change of 0.
    const Case cases[] = {
        {50, -50, true, 0},          {49, -50, false, 49},
        {0, 1e9f, true, 9999999},    {9999000, 1e9f, true, 9999999},
        {10, 0, true, 10},           {0, 0, true, 0},
        {0, -1, false, 0},           {10, 2.5f, true, 12.5f},
        {9999999, 1, true, 9999999}, {0.5f, -0.25f, true, 0.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << " + " << c.num);
        BagDataCenter record;
        record.ChangeGold(c.start);
        // The starting credit sends a notification too, so the lists are emptied between it and
        // the change under test.
        Shown->Received.clear();
        Hidden->Received.clear();
        EXPECT_EQ(record.ChangeGold(c.num), c.changed);
        EXPECT_EQ(record.Gold(), c.after);
        // Exactly one message is expected per call, even for the refused rows.
        EXPECT_EQ(Shown->Received, std::vector<UIinfo>{UIinfo::RefreshToken});
        EXPECT_EQ(Hidden->Received, std::vector<UIinfo>{UIinfo::RefreshToken}) << "hidden views too";
    }
}

TEST_F(ChangeGoldTest, AStoredBalanceAboveTheCapIsBroughtDownEvenByARefusedChange) {
    BagDataCenter record;
    // Reading a document lets 20000000 in above the cap. Taking 30000000 is refused whether the
    // cap is applied before or after the sum, so the final 9999999 comes from the cap alone.
    record.ReadDocument(R"({"Gold":20000000})");
    EXPECT_FALSE(record.ChangeGold(-30000000));
    EXPECT_EQ(record.Gold(), 9999999.0f);
}

TEST(GetShowMoneyTest, TwoDecimalsGroupedWithThousandsAndMillionsDroppingOnlyAnExactPointZeroZero) {
    // The unit is picked before rounding: 999999 becomes 999.999 thousands, which rounds to 1,000K
    // and not 1M. A negative amount gets no unit, so -1500 is only grouped.
    const std::pair<float, const char*> cases[] = {
        {0, "0"},         {5, "5"},          {12.5f, "12.50"},    {999, "999"},      {1000, "1K"},
        {1500, "1.50K"},  {12340, "12.34K"}, {999999, "1,000K"},  {1000000, "1M"},   {2500000, "2.50M"},
        {9999999, "10M"}, {0.5f, "0.50"},    {999.999f, "1,000"}, {1010, "1.01K"},   {1234567, "1.23M"},
        {100000, "100K"}, {1e9f, "1,000M"},  {0.001f, "0"},       {12.05f, "12.05"}, {-1500, "-1,500"},
    };
    for (const auto& [num, text] : cases) {
        EXPECT_EQ(DataManager::GetShowMoney(num), text) << num;
    }
}

class CheckMaxUpgradeTest : public game_tests::GameTestWorld {
protected:
    CheckMaxUpgradeTest() {
        // The fractions matter. Fuel 150.7 against tank 150.2 still allows a purchase because
        // whole numbers are compared, 150 with 150. Fuel level 3 holds only 10, so a refusal there
        // must come from the mission's limit of 3.
        LoadConfig(R"([{"id":1,"length":2,"oil":3,"power":1,"size":0}])", "[]", R"([
            {"type":2,"level":0,"parm":150.7},{"type":2,"level":1,"parm":150.7},{"type":2,"level":2,"parm":150.7},
            {"type":2,"level":3,"parm":10},
            {"type":102,"level":0,"parm":149.9,"gold":50},{"type":102,"level":1,"parm":150.2,"gold":0},
            {"type":101,"level":0,"gold":30},{"type":101,"level":1,"gold":0},
            {"type":103,"level":0,"gold":40}])");
    }
};

TEST_F(CheckMaxUpgradeTest, LevelUpgradesStopAtTheMissionsLimitAndInGameOnesAtAFreeNextLevel) {
    struct Case {
        const char* name;
        // An upgrade left out of the map counts as level 0.
        std::map<UpgradeType, int> levels;
        UpgradeType type;
        bool atMax;
        int mission = 1;
    };
    const Case cases[] = {
        {"fuel already beyond the tank (150 > 149)", {}, UpgradeType::Oil, true},
        {"fuel level with the tank allows one more (150 = 150)",
         {{UpgradeType::Fuil, 1}},
         UpgradeType::Oil,
         false},
        {"fuel at the mission's limit",
         {{UpgradeType::Fuil, 1}, {UpgradeType::Oil, 3}},
         UpgradeType::Oil,
         true},
        {"length below its limit", {{UpgradeType::Length, 1}}, UpgradeType::Length, false},
        {"length at its limit", {{UpgradeType::Length, 2}}, UpgradeType::Length, true},
        {"length past its limit", {{UpgradeType::Length, 5}}, UpgradeType::Length, true},
        {"power below", {}, UpgradeType::Power, false},
        {"power at", {{UpgradeType::Power, 1}}, UpgradeType::Power, true},
        {"size with a limit of 0", {}, UpgradeType::Size, true},
        {"belt with a price", {}, UpgradeType::Treadmill, false},
        {"belt whose next level is free", {{UpgradeType::Treadmill, 1}}, UpgradeType::Treadmill, true},
        {"tank with a price", {}, UpgradeType::Fuil, false},
        {"tank whose next level is free", {{UpgradeType::Fuil, 1}}, UpgradeType::Fuil, true},
        {"multiplier with a price", {}, UpgradeType::Multiplier, false},
        {"None", {}, UpgradeType::None, true},
        {"the mission number wraps", {{UpgradeType::Length, 1}}, UpgradeType::Length, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BagDataCenter& record = DataManager::I().DataCenter;
        // Levels and mission are both overwritten for each case, since the record is shared and
        // would otherwise carry the previous case's values.
        record.UpgradeLevel = c.levels;
        record.Mission = c.mission;
        LogCapture log;
        EXPECT_EQ(DataManager::I().CheckMaxUpgrade(c.type), c.atMax);
        EXPECT_TRUE(log.Lines.empty());
    }
}

TEST_F(CheckMaxUpgradeTest, AMissingRowIsReportedAndOffersNoPurchase) {
    // Type 103 has a row for level 0 only, so level 1 finds none. Answering "at maximum" keeps the
    // purchase from being offered.
    DataManager::I().DataCenter.UpgradeLevel[UpgradeType::Multiplier] = 1;
    LogCapture log;
    EXPECT_TRUE(DataManager::I().CheckMaxUpgrade(UpgradeType::Multiplier));
    EXPECT_EQ(log.Lines, std::vector<std::string>{
                             "CheckMaxUpgrade: the upgrade table has no Multiplier row for level 1"});
}

} // namespace
