/*
 * Checks how ConfigManager finds missions, skins, upgrades and tuning, and then whether the
 * shipped assets can satisfy such lookups. Most tests write small JSON tables and let the manager
 * load them, so an expected row can be traced to its literal. Upgrade lookups also read the
 * player's level from the DataManager singleton, which the test changes between calls. The last
 * test points Resources at the built asset tree and walks the tables directly, using ResManager's
 * path functions to find the assets each row needs.
 */
#include "GameTestWorld.h"

#include "engine/core/Resources.h"
#include "engine/core/Texture.h"
#include "engine/render/Material.h"
#include "game/config/ConfigManager.h"
#include "game/core/NumberText.h"
#include "game/data/DataManager.h"
#include "game/gameplay/ResManager.h"

#include <map>
#include <optional>
#include <set>

using game::ConfigManager;
using game::DataManager;
using game::ResManager;
using game::UpgradeType;

namespace {

class ConfigManagerTest : public game_tests::GameTestWorld {};

// Stored out of id order, so a lookup by position instead of by id shows.
constexpr const char* ThreeMissions = R"([{"id":2,"pic":20},{"id":3,"pic":30},{"id":1,"pic":10}])";

// The expected rows fit the remainder of the number by the row count, with 0 standing for the last
// id. With three rows, 4 gives 1 (pic 10), while 6 and 0 give 0 and so id 3 (pic 30). A C++
// remainder keeps the sign: -1 stays -1, which is no id, so the result is null, while -3 gives 0
// and finds id 3 again.
TEST_F(ConfigManagerTest, MissionNumbersWrapAroundTheTable) {
    ConfigManager& config = LoadConfig(ThreeMissions, "[]", "[]");
    ASSERT_EQ(config.MissionCount(), 3);
    // An empty optional marks a number for which no row may be found.
    const std::pair<int, std::optional<int>> cases[] = {
        {1, 10}, {2, 20}, {3, 30}, {4, 10}, {6, 30}, {0, 30}, {-1, std::nullopt}, {-3, 30},
    };
    for (const auto& [number, pic] : cases) {
        const game::MissionData* row = config.GetMissionById(number);
        if (pic) {
            ASSERT_NE(row, nullptr) << number;
            EXPECT_EQ(row->Pic, *pic) << number;
        } else {
            EXPECT_EQ(row, nullptr) << number;
        }
    }
}

TEST_F(ConfigManagerTest, UpgradeLookupFollowsThePlayersLevelAndTheEarlierRowWins) {
    ConfigManager& config = LoadConfig("[]", "[]", R"([
        {"id":1,"type":2,"level":1,"parm":120,"gold":20},
        {"id":2,"type":2,"level":0,"parm":100,"gold":10},
        {"id":3,"type":2,"level":0,"parm":999,"gold":99},
        {"id":4,"type":1,"level":0,"parm":5,"gold":1}])");
    // Rows 2 and 3 both match type 2 at level 0. The one stored first wins, so id 2 is expected,
    // although row 1 of the same type stands before it at level 1.
    const game::UpgradeData* row = config.FindUpgradeByType(UpgradeType::Oil);
    ASSERT_NE(row, nullptr) << "never bought: the level-0 row";
    EXPECT_EQ(row->Id, 2);

    DataManager::I().DataCenter.UpgradeLevel[UpgradeType::Oil] = 1;
    row = config.FindUpgradeByType(UpgradeType::Oil);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->Parm, 120.0f);

    // A level beyond the last stored row gives null and not the highest row, so a caller has to be
    // ready for null once a player has bought everything.
    DataManager::I().DataCenter.UpgradeLevel[UpgradeType::Oil] = 2;
    EXPECT_EQ(config.FindUpgradeByType(UpgradeType::Oil), nullptr);
    EXPECT_EQ(config.FindUpgradeByType(UpgradeType::Size), nullptr);
    EXPECT_EQ(config.FindUpgradeByType(UpgradeType::Length)->Id, 4) << "types are kept apart";
}

// Lookup by id returns the first match, so the later id 3 ("Late") is reachable by position only.
// Positions follow the stored order and the count includes the duplicate: position 3 is Blue,
// whose id is 2.
TEST_F(ConfigManagerTest, SkinsByIdAndByPosition) {
    ConfigManager& config = LoadConfig("[]", R"([{"id":3,"modle":"Green"},{"id":1,"modle":"Red","gold":0},
        {"id":3,"modle":"Late"},{"id":2,"modle":"Blue","gold":500,"level":4}])",
                                       "[]");
    ASSERT_EQ(config.SkinCount(), 4);
    EXPECT_EQ(config.GetSkinById(3)->Modle, "Green");
    EXPECT_EQ(config.GetSkinById(2)->Level, 4);
    EXPECT_EQ(config.GetSkinById(9), nullptr);
    EXPECT_EQ(config.GetSkinByIndex(1).Modle, "Red");
    EXPECT_EQ(config.GetSkinByIndex(3).Gold, 500);
}

TEST_F(ConfigManagerTest, TablesStoredWithoutRowsLoadEmpty) {
    // Neither file has a dataArray key; loading must still succeed and give an empty table, not a
    // null one.
    Assets.Write("Config/Mission.json", R"({"SheetName":"Mission","WorksheetName":"Sheet1"})");
    Assets.Write("Config/Skin.json", R"({})");
    auto missions = engine::Resources::Load<game::Mission>("Config/Mission");
    ASSERT_NE(missions, nullptr);
    EXPECT_TRUE(missions->dataArray.empty());
    EXPECT_EQ(missions->WorksheetName, "Sheet1");

    // Missions and skins are set but hold no rows, while the upgrade key is left out, so the
    // lookups below meet both an empty table and an absent one.
    Build("Config", R"({"name":"Config","components":[{"type":"ConfigManager","Mission":"Config/Mission",
        "Skin":"Config/Skin"}]})");
    ConfigManager& config = ConfigManager::I();
    EXPECT_EQ(config.MissionCount(), 0);
    EXPECT_EQ(config.SkinCount(), 0);
    EXPECT_EQ(config.GetMissionById(1), nullptr) << "no division by an empty table";
    EXPECT_EQ(config.FindUpgradeByType(UpgradeType::Length), nullptr) << "no upgrade table set at all";
}

TEST_F(ConfigManagerTest, TuningDefaultsUntilTheStoredRecordReplacesThem) {
    const game::GameTuning& defaults = ConfigManager::I().SOConfig();
    EXPECT_EQ(defaults.FlurRadio, 10.0f);
    EXPECT_EQ(defaults.FlurTipPercent, 0.1f);
    EXPECT_EQ(defaults.GoldTime, 2.0f);
    EXPECT_EQ(defaults.BoxAngle, (engine::Vec2{0, 0}));
    EXPECT_EQ(defaults.MissionProgress, 0.99f);
    EXPECT_EQ(defaults.GoldPos, (engine::Vec2{0, 0}));
    EXPECT_EQ(defaults.YouXiangBeginY, 1.04f);
    EXPECT_EQ(defaults.YouXiangGapY, 0.01f);
    EXPECT_EQ(defaults.CubeMass, 1.0f);
    EXPECT_EQ(defaults.CubeDrag, 0.0f);
    EXPECT_EQ(defaults.AngularDrag, 0.05f);
    EXPECT_EQ(defaults.AdGoldMoreMission, 2);
    EXPECT_EQ(defaults.AdGoldMoreRadio, 3.0f);
    EXPECT_EQ(defaults.PowerBase, 100.0f);
    EXPECT_EQ(defaults.PowerDistanceMin, 2.0f);
    EXPECT_EQ(defaults.ColliderBaseScale, 0.6f);
    EXPECT_EQ(defaults.CubeSize, 10);
    EXPECT_EQ(defaults.SawAudioTime, 0.5f);
    EXPECT_EQ(defaults.GoldAudioTime, 0.2f);

    // The manager is reached through the single I(), so the first one is destroyed and a frame is
    // run to finish its removal before a second is built.
    engine::GameObject::Destroy(&ConfigManager::I().GetGameObject());
    World.RunHeadlessFrame();
    // Three fields are stored, each different from its default, so a value that was not read would
    // show. A Vec2 is stored as a two-number array.
    Assets.Write("Config/GameTuning.json", R"({"FlurRadio":4.5,"BoxAngle":[-30,30],"CubeSize":20})");
    Build("Config", R"({"name":"Config","components":[{"type":"ConfigManager",
        "ScriptableConfig":"Config/GameTuning"}]})");
    const game::GameTuning& stored = ConfigManager::I().SOConfig();
    EXPECT_EQ(stored.FlurRadio, 4.5f);
    EXPECT_EQ(stored.BoxAngle, (engine::Vec2{-30, 30}));
    EXPECT_EQ(stored.CubeSize, 20);
    EXPECT_EQ(stored.MissionProgress, 0.99f) << "a field the asset leaves out keeps its default";
}

// The shipped tables must hold every row the game can ask for and name assets that exist: a lookup or a
// load that finds nothing cannot be served. Reads the built asset tree, generated art included.
TEST_F(ConfigManagerTest, ShippedContentHoldsEveryRowAndAssetTheGameAsksFor) {
    engine::Resources::SetRoot(GRIDMILL_TEST_ASSETS);
    auto missions = engine::Resources::Load<game::Mission>("Config/Mission");
    auto skins = engine::Resources::Load<game::Skin>("Config/Skin");
    auto upgrades = engine::Resources::Load<game::Upgrade>("Config/Upgrade");
    // The pointers are dereferenced from here on, so a table that failed to load must end the
    // test.
    ASSERT_TRUE(missions && skins && upgrades &&
                engine::Resources::Load<game::GameTuning>("Config/GameTuning"));

    ASSERT_FALSE(missions->dataArray.empty());
    // The highest level that missions name for each of these four upgrade types; it decides how
    // many upgrade rows are demanded further down.
    std::map<UpgradeType, int> highest;
    for (size_t i = 0; i < missions->dataArray.size(); ++i) {
        const game::MissionData& m = missions->dataArray[i];
        // Wrapping by row count works only if the ids are exactly 1 to n: with a gap, some wrapped
        // number would find no row.
        EXPECT_EQ(m.Id, static_cast<int>(i) + 1) << "mission ids run 1 to n";
        EXPECT_GE(m.Rewardnum.size(), 2u) << m.Id;
        EXPECT_FALSE(m.Rewardgold.empty()) << m.Id;
        EXPECT_EQ(m.Rewardgold.size(), m.Rewardweight.size()) << m.Id;
        EXPECT_NE(engine::Resources::Load<engine::Texture>(ResManager::PicPath(m)), nullptr)
            << ResManager::PicPath(m);
        // operator[] starts a new type at 0, so level 0 is demanded even if no mission asks for
        // more.
        highest[UpgradeType::Length] = std::max(highest[UpgradeType::Length], m.Length);
        highest[UpgradeType::Oil] = std::max(highest[UpgradeType::Oil], m.Oil);
        highest[UpgradeType::Power] = std::max(highest[UpgradeType::Power], m.Power);
        highest[UpgradeType::Size] = std::max(highest[UpgradeType::Size], m.Size);
    }

    std::set<int> skinIds;
    for (const game::SkinData& s : skins->dataArray) {
        // insert().second is false for an id already seen. Such a skin could not be fetched by id,
        // since the first match wins.
        EXPECT_TRUE(skinIds.insert(s.Id).second) << "skin ids are unique: " << s.Id;
        for (const std::string& path : {ResManager::SkinIconPath(s), ResManager::SkinIconBigPath(s)}) {
            EXPECT_NE(engine::Resources::Load<engine::Texture>(path), nullptr) << path;
        }
        EXPECT_NE(engine::Resources::Load<engine::ObjectTemplate>(ResManager::SkinHeadPath(s)), nullptr)
            << s.Modle;
        for (const std::string& path : {ResManager::ChiLunMaterialPath(s), ResManager::PipeMaterialPath(s)}) {
            EXPECT_NE(engine::Resources::Load<engine::Material>(path), nullptr) << path;
        }
    }
    EXPECT_TRUE(skinIds.count(1)) << "the first-run skin";

    // Searches the raw table by type and level, so the result does not depend on the player's
    // current level as FindUpgradeByType does.
    auto row = [&](UpgradeType type, int level) -> const game::UpgradeData* {
        for (const game::UpgradeData& u : upgrades->dataArray) {
            if (u.Type == static_cast<int>(type) && u.Level == level) {
                return &u;
            }
        }
        return nullptr;
    };
    for (auto [type, top] : highest) {
        // The upper bound is included: a highest level of 3 needs four rows, levels 0 to 3.
        for (int level = 0; level <= top; ++level) {
            EXPECT_NE(row(type, level), nullptr) << game::UpgradeTypeName(type) << " level " << level;
        }
    }
    for (UpgradeType type : {UpgradeType::Treadmill, UpgradeType::Fuil, UpgradeType::Multiplier}) {
        int level = 0;
        const game::UpgradeData* r = row(type, level);
        // Missions set no top level for these types, so the climb ends at a row priced 0. Prices
        // of 10, 20 and 0 stop at level 2; if level 2 were missing, r would be null there and the
        // check below would fail.
        while (r && r->Gold != 0) {
            r = row(type, ++level);
        }
        EXPECT_NE(r, nullptr) << game::UpgradeTypeName(type) << ": rows up to one priced 0, none missing";
    }
    for (const game::UpgradeData& u : upgrades->dataArray) {
        if (u.Type == static_cast<int>(UpgradeType::Length)) {
            // The row's Parm becomes part of the asset name, so changing a Length Parm calls for a
            // saw asset of the matching name.
            std::string saw = "Saw/" + game::ShortFloatText(u.Parm);
            EXPECT_NE(engine::Resources::Load<engine::ObjectTemplate>(saw), nullptr) << saw;
        }
    }
}

} // namespace
