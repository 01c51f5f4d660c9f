#pragma once
// The read-only game content: the mission, skin and upgrade tables and the tuning record, set in the scene
// by resource path. Lookups scan their table in stored order; the tables are small.

#include "game/config/GameTuning.h"
#include "game/config/Mission.h"
#include "game/config/Skin.h"
#include "game/config/Upgrade.h"
#include "game/core/Singleton.h"
#include "game/core/Types.h"

#include <string>

namespace game {

class ConfigManager : public Singleton<ConfigManager> {
public:
    // The tuning record; its defaults when the scene sets none.
    const GameTuning& SOConfig() const { return _scriptableConfig; }
    int MissionCount() const { return static_cast<int>(_mission.dataArray.size()); }
    int SkinCount() const { return static_cast<int>(_skin.dataArray.size()); }
    // The whole tables, for the asset checker.
    const Mission& MissionTable() const { return _mission; }
    const Upgrade& UpgradeTable() const { return _upgrade; }
    // The resource paths the scene named for the tuning record and the tables, for messages about them.
    struct AssetPaths {
        std::string Tuning = "the tuning record";
        std::string Mission = "the mission table";
        std::string Skin = "the skin table";
        std::string Upgrade = "the upgrade table";
    };
    const AssetPaths& Paths() const { return _paths; }

    // Nothing to do: the tables come with the scene.
    void Init() override {}

    // The row for the player's mission number, which wraps around the table: with n rows, n + 1 is row 1
    // again and 0 is row n. Null when no row has the wrapped id (negative numbers, an empty table).
    const MissionData* GetMissionById(int id) const;
    // The first row with this id, or null.
    const SkinData* GetSkinById(int id) const;
    // The row at a position in table order; `index` must lie in 0 to SkinCount() - 1.
    const SkinData& GetSkinByIndex(int index) const;
    // The row of the player's current level of `upgrade` (its Parm is in force, its Gold buys the next
    // level); the earliest such row wins. Null when the table has none.
    const UpgradeData* FindUpgradeByType(UpgradeType upgrade) const;

    void Read(engine::FieldReader& reader) override;

private:
    GameTuning _scriptableConfig;
    Mission _mission;
    Skin _skin;
    Upgrade _upgrade;
    AssetPaths _paths;
};

} // namespace game
