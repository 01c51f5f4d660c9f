/*
 * Wraps the nullable ConfigManager look-ups so that callers get a reference or a ContentError.
 */
#include "game/config/RequiredRows.h"

#include "game/core/ContentError.h"
#include "game/data/DataManager.h"

#include <string>

namespace game {

const UpgradeData& RequiredUpgradeRow(UpgradeType type) {
    // The message text is put together on every call, even when the row exists, so keep these
    // look-ups out of per-frame loops.
    return Required(ConfigManager::I().FindUpgradeByType(type),
                    "the " + std::string(UpgradeTypeName(type)) + " upgrade row for level " +
                        std::to_string(DataManager::I().GetLevel(type)));
}

const MissionData& RequiredMissionRow(int mission) {
    return Required(ConfigManager::I().GetMissionById(mission),
                    "the mission row for mission " + std::to_string(mission));
}

const SkinData& RequiredSkinRow(int id) {
    return Required(ConfigManager::I().GetSkinById(id), "the skin row for skin " + std::to_string(id));
}

} // namespace game
