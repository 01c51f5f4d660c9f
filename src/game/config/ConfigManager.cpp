/*
 * Copies the tuning record and the tables out of the scene's assets, then answers row look-ups by
 * linear scan. The pointers and references returned lead into the manager's own copies, so reading
 * the scene data again can invalidate them.
 */
#include "game/config/ConfigManager.h"

#include "game/data/DataManager.h"

namespace game {
namespace {

// Reads the same key twice, once as an asset and once as plain text for messages. When the asset
// is not found, `out` keeps its defaults.
template <class A>
void ReadAsset(engine::FieldReader& reader, const char* key, A& out, std::string& path) {
    if (auto asset = reader.Asset<A>(key)) {
        out = *asset;
    }
    reader.Read(key, path);
}

} // namespace

void ConfigManager::Read(engine::FieldReader& reader) {
    ReadAsset(reader, "ScriptableConfig", _scriptableConfig, _paths.Tuning);
    ReadAsset(reader, "Mission", _mission, _paths.Mission);
    ReadAsset(reader, "Skin", _skin, _paths.Skin);
    ReadAsset(reader, "Upgrade", _upgrade, _paths.Upgrade);
}

const MissionData* ConfigManager::GetMissionById(int id) const {
    int count = MissionCount();
    if (count == 0) {
        return nullptr;
    }
    // C++ keeps the sign of `id`, so negative numbers find no row.
    int index = id % count;
    // Ids start at 1, so a remainder of 0 means the last row: with 10 rows, 23 finds id 3 and 20
    // finds id 10.
    if (index == 0) {
        index = count;
    }
    for (const MissionData& row : _mission.dataArray) {
        if (row.Id == index) {
            return &row;
        }
    }
    return nullptr;
}

const SkinData* ConfigManager::GetSkinById(int id) const {
    for (const SkinData& row : _skin.dataArray) {
        if (row.Id == id) {
            return &row;
        }
    }
    return nullptr;
}

const SkinData& ConfigManager::GetSkinByIndex(int index) const {
    // at() throws std::out_of_range for a bad index; a negative one becomes a huge size_t and
    // throws too.
    return _skin.dataArray.at(static_cast<size_t>(index));
}

const UpgradeData* ConfigManager::FindUpgradeByType(UpgradeType upgrade) const {
    int level = DataManager::I().GetLevel(upgrade);
    for (const UpgradeData& row : _upgrade.dataArray) {
        if (row.Type == static_cast<int>(upgrade) && row.Level == level) {
            return &row;
        }
    }
    return nullptr;
}

} // namespace game
