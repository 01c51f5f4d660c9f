// The built-in player through three missions on the real game: what each completion leaves in the record and
// in the save file.

#include "app/Autoplayer.h"
#include "engine/core/SaveStore.h"
#include "game/data/DataManager.h"
#include "support/GameFixture.h"

#include <nlohmann/json.hpp>

using namespace game;

namespace {

class AutoplayTest : public testing_support::GameFixture {};

TEST_F(AutoplayTest, ThreeMissionsEachStartFreshWithTheInGameUpgradesKept) {
    // A copy of the record and of the parsed save, taken at the moment of completion, since the
    // live record goes on changing as the next mission is played.
    struct Completion {
        int mission;
        float gold;
        std::map<UpgradeType, int> levels;
        nlohmann::json saved;
    };
    std::vector<Completion> completions;
    app::Autoplayer::Events events;
    events.MissionCompleted = [&](int, int) {
        BagDataCenter& record = DataManager::I().DataCenter;
        std::string file = engine::SaveStore(dataDir.Path()).Read("BagDataCenter").value_or("");
        // A UTF-8 byte order mark is three bytes long, and parsing starts after it when the file
        // begins with one; rfind from position 0 can match only at the very start.
        completions.push_back(
            {record.Mission, record.Gold(), record.UpgradeLevel,
             nlohmann::json::parse(file.substr(file.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0))});
    };
    app::Autoplayer player(world, 11, events);
    std::map<UpgradeType, int> inGameBefore;
    // The limit is 72,000 frames, twenty minutes at 60 a second, so a player that gets stuck fails
    // the count below instead of looping for ever.
    for (int frame = 0; frame < 60 * 60 * 20 && completions.size() < 3; ++frame) {
        player.Step();
        BagDataCenter& record = DataManager::I().DataCenter;
        for (UpgradeType t : {UpgradeType::Treadmill, UpgradeType::Fuil, UpgradeType::Multiplier}) {
            // The count check keeps operator[] from adding a level the player never bought to the
            // live record. Later samples overwrite earlier ones, so the map ends with the last
            // level seen of each type.
            if (record.UpgradeLevel.count(t)) {
                inGameBefore[t] = record.UpgradeLevel[t];
            }
        }
        RunFrames(1);
    }
    // Asserted rather than expected, because completions.back() below needs at least one entry.
    ASSERT_EQ(completions.size(), 3u) << "three missions within twenty simulated minutes";
    for (size_t i = 0; i < completions.size(); ++i) {
        const Completion& c = completions[i];
        // The record has already moved on when the event comes: index 0 holds mission 2 and index
        // 2 holds mission 4.
        EXPECT_EQ(c.mission, static_cast<int>(i) + 2) << "each completion moves on by one mission";
        EXPECT_EQ(c.gold, 0.0f);
        for (UpgradeType t : {UpgradeType::Length, UpgradeType::Oil, UpgradeType::Power, UpgradeType::Size}) {
            EXPECT_EQ(c.levels.count(t), 0u) << "level upgrades start again at 0";
        }
        EXPECT_EQ(c.saved["Mission"], c.mission);
        EXPECT_EQ(c.saved["Gold"], 0.0);
        for (const auto& [name, level] : c.saved["UpgradeLevel"].items()) {
            EXPECT_TRUE(name == "Treadmill" || name == "Fuil" || name == "Multiplier") << name;
        }
    }
    // With nothing bought, the loop below would check nothing and pass.
    EXPECT_FALSE(inGameBefore.empty()) << "the player bought in-game upgrades on the way";
    for (const auto& [type, level] : inGameBefore) {
        EXPECT_EQ(completions.back().levels.at(type), level) << "in-game upgrades are kept";
    }
}

} // namespace
