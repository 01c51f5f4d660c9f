/*
 * Repairs a loaded record in place against the config tables, in three independent passes over
 * mission, upgrade levels and skins. Each pass tests whether a row serves the stored value and
 * replaces or drops the value only when none does. An empty table skips its pass, since otherwise
 * every value would count as unserved and progress would be lost.
 */
#include "game/data/RecordLimits.h"

#include "engine/core/Log.h"

#include <optional>

namespace game {
namespace {

constexpr int FirstRunSkin = 1;

void Note(const std::string& line) {
    engine::Log::Warning("BagDataCenter: " + line);
}

bool HasUpgradeRow(const Upgrade& table, UpgradeType type, int level) {
    for (const UpgradeData& row : table.dataArray) {
        if (row.Type == static_cast<int>(type) && row.Level == level) {
            return true;
        }
    }
    return false;
}

// The highest level at or below `level` that has a row, else the lowest level there is a row for.
std::optional<int> ServedLevel(const Upgrade& table, UpgradeType type, int level) {
    // With rows at levels 0, 1 and 5, a stored 3 gives 1, a stored 9 gives 5 and a stored -2 gives
    // 0, the lowest. The rows may come in any order; a type without rows gives nothing.
    std::optional<int> below, lowest;
    for (const UpgradeData& row : table.dataArray) {
        if (row.Type != static_cast<int>(type)) {
            continue;
        }
        if (row.Level <= level && (!below || row.Level > *below)) {
            below = row.Level;
        }
        if (!lowest || row.Level < *lowest) {
            lowest = row.Level;
        }
    }
    return below ? below : lowest;
}

void KeepMission(BagDataCenter& record, const ConfigManager& config) {
    if (config.MissionCount() > 0 && !config.GetMissionById(record.Mission)) {
        Note("Mission " + std::to_string(record.Mission) + " has no mission row, using 1");
        record.Mission = 1;
    }
}

void KeepUpgradeLevels(BagDataCenter& record, const Upgrade& table) {
    for (auto& [type, level] : record.UpgradeLevel) {
        if (HasUpgradeRow(table, type, level)) {
            continue;
        }
        // Nothing is served when the table has no row of this type; the level then stays as
        // stored.
        if (std::optional<int> served = ServedLevel(table, type, level)) {
            Note("UpgradeLevel " + std::string(UpgradeTypeName(type)) + " " + std::to_string(level) +
                 " has no upgrade row, using " + std::to_string(*served));
            level = *served;
        }
    }
}

void KeepSkins(BagDataCenter& record, const ConfigManager& config) {
    if (config.SkinCount() == 0) {
        return;
    }
    size_t before = record.AllSkin.size();
    std::erase_if(record.AllSkin, [&config](int id) { return !config.GetSkinById(id); });
    if (record.AllSkin.size() != before) {
        Note("AllSkin: " + std::to_string(before - record.AllSkin.size()) +
             " skin ids without a skin row dropped");
    }
    // Must come before the NowSkin check, which takes front() and so needs a list that is not
    // empty.
    if (record.AllSkin.empty()) {
        record.AllSkin.push_back(FirstRunSkin);
    }
    // Only the table is consulted: a NowSkin that has a row stays even if AllSkin lacks it.
    if (!config.GetSkinById(record.NowSkin)) {
        Note("NowSkin " + std::to_string(record.NowSkin) + " has no skin row, using " +
             std::to_string(record.AllSkin.front()));
        record.NowSkin = record.AllSkin.front();
    }
}

} // namespace

void KeepWithinTables(BagDataCenter& record, const ConfigManager& config) {
    KeepMission(record, config);
    if (!config.UpgradeTable().dataArray.empty()) {
        KeepUpgradeLevels(record, config.UpgradeTable());
    }
    KeepSkins(record, config);
}

} // namespace game
