/*
 * Runs DataManager::UpgradeSkill against a small hand-built level and checks what a purchase
 * changes and in which order. The view, the SDK bridge and the effect objects are probes that
 * write to the log, the first two with the gold, level and stored level they see at that moment. A
 * LogCapture around one call therefore turns its side effects into a list of strings to compare.
 * The fixture's constructor prepares config, level, ads and UI before a test body runs, and its
 * destructor removes the bridge again.
 */
#include "GameTestWorld.h"

#include "engine/core/SaveStore.h"
#include "engine/platform/NativeBridge.h"
#include "game/data/DataManager.h"
#include "game/gameplay/GameManager.h"
#include "game/platform/AdManager.h"
#include "game/ui/UIManager.h"
#include "support/LogCapture.h"

#include <nlohmann/json.hpp>

using game::DataManager;
using game::UpgradeType;
using testing_support::LogCapture;
using Lines = std::vector<std::string>;

namespace {

// The Treadmill level as the save store holds it now; -1 before the first save.
int StoredTreadmillLevel() {
    engine::SaveStore store(engine::Application::PersistentDataPath());
    std::optional<std::string> document = store.Read("BagDataCenter");
    if (!document) {
        return -1;
    }
    // The JSON begins after a three-byte prefix. A document shorter than that makes substr throw.
    nlohmann::json stored = nlohmann::json::parse(document->substr(3));
    // A saved document without a Treadmill entry gives 0, which stays distinct from the -1 of no
    // document at all.
    return stored["UpgradeLevel"].value("Treadmill", 0);
}

std::string State() {
    const game::BagDataCenter& record = DataManager::I().DataCenter;
    // Gold is a float; the cast drops the fraction, so expected strings can hold whole numbers
    // such as "gold 70".
    return "gold " + std::to_string(static_cast<int>(record.Gold())) + " level " +
           std::to_string(DataManager::I().GetLevel(UpgradeType::Treadmill)) + " stored " +
           std::to_string(StoredTreadmillLevel());
}

// Every step of a purchase writes a log line with the state it sees, so one capture shows their order.
struct ProbeView : game::AbstractUI {
    void GetBindComponents(engine::GameObject&) override {}
    void Notif(game::UIinfo info, std::any) override {
        engine::Log::Info("view " + std::to_string(static_cast<int>(info)) + ": " + State());
    }
    void OnBtnClick(engine::Button*) override {}
};

struct EffectProbe : engine::Behaviour {
    // A replayed effect shows up as an "off" line followed by an "on" line, with the object's name
    // telling the effects apart.
    void OnEnable() override { engine::Log::Info(Name() + " on"); }
    void OnDisable() override { engine::Log::Info(Name() + " off"); }
};

class StateHandle : public engine::NativeHandle {
public:
    const std::string& ClassName() const override { return _name; }
    engine::NativeValue CallStatic(const std::string& method, const std::string&,
                                   const std::vector<engine::NativeValue>& args) override {
        // The first argument must be a string, here the event name; an empty list or another type
        // throws.
        engine::Log::Info("sdk " + method + " " + std::get<std::string>(args.at(0)) + ": " + State());
        return {};
    }

private:
    std::string _name = "Sdk";
};

// An SDK that reports what the game's state is when each call reaches it.
class StateBridge : public engine::NativeBridge {
public:
    std::shared_ptr<engine::NativeHandle> FindClass(const std::string&) override {
        // Any class name gets a logging handle, so a static call is recorded whichever SDK class
        // it is made on.
        return std::make_shared<StateHandle>();
    }
    std::shared_ptr<engine::NativeHandle> CurrentActivity() override {
        return std::make_shared<StateHandle>();
    }
};

class UpgradeSkillTest : public game_tests::GameTestWorld {
protected:
    UpgradeSkillTest() {
        // The level JSON below refers to these components by name, so they are registered before
        // Build.
        engine::ComponentRegistry::Add<game::GameManager>("GameManager");
        engine::ComponentRegistry::Add<EffectProbe>("EffectProbe");
        // The prices the tests rely on: Length (type 1) costs 10 and then 15, Treadmill (type 101)
        // costs 30 at level 0.
        LoadConfig(R"([{"id":1,"length":5}])", "[]", R"([
            {"type":1,"level":0,"gold":10},{"type":1,"level":1,"gold":15},
            {"type":101,"level":0,"gold":30},{"type":101,"level":1,"gold":0},
            {"type":102,"level":0,"gold":20},{"type":103,"level":0,"gold":25}])");
        engine::GameObject* level = Build("Level", R"({"name":"Level",
            "components":[{"type":"GameManager","TreadmillEffect":"Level/TreadmillEffect",
                           "FuilEffect":"Level/FuilEffect","MultiplierEffect":"Level/MultiplierEffect"}],
            "children":[{"name":"TreadmillEffect","components":[{"type":"EffectProbe"}]},
                        {"name":"FuilEffect","components":[{"type":"EffectProbe"}]},
                        {"name":"MultiplierEffect","components":[{"type":"EffectProbe"}]}]})");
        // Never started: these tests drive the managers themselves.
        level->GetComponent<game::GameManager>()->SetEnabled(false);

        // In place before ads.Init(), so SDK calls from then on reach the probe.
        engine::NativeBridge::Install(std::make_shared<StateBridge>());
        game::AdManager& ads = game::AdManager::I();
        ads.Platform = game::Platform::GooglePlay;
        ads.Init();

        engine::GameObject* root = engine::GameObject::CreateUI("UIRoot");
        root->AddComponent<game::UIManager>();
        auto* view =
            engine::GameObject::CreateUI("GameView", &root->GetTransform())->AddComponent<ProbeView>();
        view->UIName = game::UIName::GameView;
        // The probe goes straight into the manager's list with its UIName already set, so it can
        // receive GameView notifications.
        game::UIManager::_allUI->emplace_back(view);
    }
    // Install is static, so without this the bridge would outlive the fixture and its lines could
    // turn up in later tests.
    ~UpgradeSkillTest() override { engine::NativeBridge::Install(nullptr); }

    void GiveGold(float gold) { DataManager::I().DataCenter.ChangeGold(gold); }
};

TEST_F(UpgradeSkillTest, APurchaseChargesThenLevelsReportsSavesRefreshesAndReplaysItsEffect) {
    GiveGold(100);
    // Capturing starts after the gift of gold, which keeps any lines the gift causes out of the
    // exact comparison.
    LogCapture log;
    DataManager::I().UpgradeSkill(UpgradeType::Treadmill, false);
    // 100 - 30 leaves 70. The first refresh sees the charge but still level 0, the SDK sees level
    // 1 before anything is saved, and the second refresh already finds level 1 in the store.
    // Moving the save or the report changes these strings.
    const Lines expected{
        "view 2: gold 70 level 0 stored -1",
        "LogEvent upgrades_Treadmill",
        "sdk LogEvent upgrades_Treadmill: gold 70 level 1 stored -1",
        "view 3: gold 70 level 1 stored 1",
        "TreadmillEffect off",
        "TreadmillEffect on",
    };
    EXPECT_EQ(log.Lines, expected);
}

TEST_F(UpgradeSkillTest, WithoutEnoughGoldOnlyTheGoldDisplayIsRefreshed) {
    // One short of the price of 30, so this pins the lower side of the limit.
    GiveGold(29);
    LogCapture log;
    DataManager::I().UpgradeSkill(UpgradeType::Treadmill, false);
    EXPECT_EQ(log.Lines, Lines{"view 2: gold 29 level 0 stored -1"});
    // A refused purchase must not write a save either.
    EXPECT_FALSE(engine::SaveStore(Data.Path()).Has("BagDataCenter"));
}

TEST_F(UpgradeSkillTest, AVideoPaysForTheLevelWhateverTheBalance) {
    LogCapture log;
    // No gold was given, so the balance starts at 0 and must stay there, neither blocking the
    // upgrade nor going negative.
    DataManager::I().UpgradeSkill(UpgradeType::Treadmill, true);
    EXPECT_EQ(DataManager::I().GetLevel(UpgradeType::Treadmill), 1);
    EXPECT_EQ(DataManager::I().DataCenter.Gold(), 0);
    EXPECT_EQ(log.Lines.front(), "LogEvent upgrades_Treadmill") << "no charge, so no gold refresh first";
}

TEST_F(UpgradeSkillTest, TheFirstLevelIsInsertedAndTheNextPurchaseIsPricedFromIt) {
    GiveGold(100);
    DataManager::I().UpgradeSkill(UpgradeType::Length, false);
    // Comparing the whole map also shows that buying one type adds no entries for the others.
    EXPECT_EQ(DataManager::I().DataCenter.UpgradeLevel,
              (std::map<UpgradeType, int>{{UpgradeType::Length, 1}}));
    EXPECT_EQ(DataManager::I().DataCenter.Gold(), 90);
    LogCapture log;
    DataManager::I().UpgradeSkill(UpgradeType::Length, false);
    EXPECT_EQ(DataManager::I().GetLevel(UpgradeType::Length), 2);
    // The second purchase uses the level 1 row: 100 - 10 = 90, then 90 - 15 = 75.
    EXPECT_EQ(DataManager::I().DataCenter.Gold(), 75);
    // The three probe objects all have names containing "Effect", so this catches a replay of the
    // wrong one too.
    for (const std::string& line : log.Lines) {
        EXPECT_EQ(line.find("Effect"), std::string::npos)
            << "a level upgrade has no effect to replay: " << line;
    }
}

TEST_F(UpgradeSkillTest, EachInGameUpgradeReplaysItsOwnEffect) {
    const std::pair<UpgradeType, const char*> cases[] = {{UpgradeType::Fuil, "FuilEffect"},
                                                         {UpgradeType::Multiplier, "MultiplierEffect"}};
    for (const auto& [type, effect] : cases) {
        SCOPED_TRACE(effect);
        LogCapture log;
        // Paying by video needs no gold, and each type is bought once, so the cases do not depend
        // on each other.
        DataManager::I().UpgradeSkill(type, true);
        // The replay is the last step of a purchase, so only the final two lines matter here.
        EXPECT_EQ(Lines(log.Lines.end() - 2, log.Lines.end()),
                  (Lines{std::string(effect) + " off", std::string(effect) + " on"}));
        EXPECT_EQ(log.Lines.front(), "LogEvent upgrades_" + std::string(game::UpgradeTypeName(type)));
    }
}

} // namespace
