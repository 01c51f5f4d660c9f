#include "game/data/DataManager.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/SaveStore.h"
#include "game/config/ConfigManager.h"
#include "game/core/NumberText.h"
#include "game/core/TypeName.h"
#include "game/data/CountUp.h"
#include "game/data/RecordLimits.h"
#include "game/gameplay/GameManager.h"
#include "game/platform/AdManager.h"
#include "game/ui/UIManager.h"

#include <ctime>
#include <optional>
#include <stdexcept>
#include <typeinfo>

namespace game {

namespace {

// A save is a few hundred bytes; anything this big is not one of ours, and reading it whole would cost
// the memory of its size.
constexpr size_t MaxSaveBytes = 64 * 1024;

std::string UtcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

// The next save would replace a file the game cannot read; its bytes may still be the player's progress
// (a disk fault, a sync tool, a newer version), so they go aside first, under a name nothing overwrites.
void KeepUnreadable(const engine::SaveStore& store, const std::string& id) {
    std::string error;
    if (auto aside = store.SetAside(id, "unreadable-" + UtcStamp(), error)) {
        engine::Log::Warning(id + ": the unreadable file is kept as " + aside->string());
    } else {
        engine::Log::Error(id + ": the unreadable file could not be kept: " + error);
    }
}

} // namespace

template <class T>
T DataManager::LoadSingleData() {
    T record;
    std::string id = ShortTypeName(typeid(T));
    engine::SaveStore store(engine::Application::PersistentDataPath());
    if (!store.Has(id)) {
        return record;
    }
    std::string error;
    if (std::optional<std::string> document = store.Read(id, MaxSaveBytes, error)) {
        try {
            record.ReadDocument(*document);
            return record;
        } catch (const std::runtime_error& e) {
            error = e.what();
        }
    }
    engine::Log::Error(id + ": the saved record cannot be read, starting from a new one: " + error);
    KeepUnreadable(store, id);
    return T{};
}

void DataManager::Init() {
    DataCenter = LoadSingleData<BagDataCenter>();
    KeepWithinTables(DataCenter, ConfigManager::I());
    _recordLoaded = true;
}

int DataManager::GetLevel(UpgradeType upgradeType) const {
    auto it = DataCenter.UpgradeLevel.find(upgradeType);
    return it == DataCenter.UpgradeLevel.end() ? 0 : it->second;
}

std::string DataManager::GetShowMoney(float num) {
    std::string text;
    if (num < 1000) {
        text = GroupedTwoDecimalsText(num);
    } else if (num < 1000000) {
        text = GroupedTwoDecimalsText(num / 1000) + "K";
    } else {
        text = GroupedTwoDecimalsText(num / 1000000) + "M";
    }
    for (size_t at = text.find(".00"); at != std::string::npos; at = text.find(".00")) {
        text.erase(at, 3);
    }
    return text;
}

namespace {

// A table without the row asked for is a content fault; report it and treat the upgrade as maxed, so the
// screens offer no purchase that could not be priced.
const UpgradeData* CurrentRow(UpgradeType type) {
    const UpgradeData* row = ConfigManager::I().FindUpgradeByType(type);
    if (!row) {
        engine::Log::Error("CheckMaxUpgrade: the upgrade table has no " + std::string(UpgradeTypeName(type)) +
                           " row for level " + std::to_string(DataManager::I().GetLevel(type)));
    }
    return row;
}

} // namespace

bool DataManager::CheckMaxUpgrade(UpgradeType upgradeType) const {
    const MissionData* mission = ConfigManager::I().GetMissionById(DataCenter.Mission);
    if (!mission) {
        engine::Log::Error("CheckMaxUpgrade: the mission table has no row for mission " +
                           std::to_string(DataCenter.Mission));
        return true;
    }
    switch (upgradeType) {
    case UpgradeType::Length:
        return GetLevel(upgradeType) >= mission->Length;
    case UpgradeType::Oil: {
        const UpgradeData* oil = CurrentRow(UpgradeType::Oil);
        const UpgradeData* tank = CurrentRow(UpgradeType::Fuil);
        if (!oil || !tank) {
            return true;
        }
        // The fuel amount may pass the tank by one purchase at most: equal whole parts still allow one more.
        bool overTank = static_cast<int>(oil->Parm) > static_cast<int>(tank->Parm);
        return overTank || GetLevel(upgradeType) >= mission->Oil;
    }
    case UpgradeType::Power:
        return GetLevel(upgradeType) >= mission->Power;
    case UpgradeType::Size:
        return GetLevel(upgradeType) >= mission->Size;
    case UpgradeType::Treadmill:
    case UpgradeType::Fuil:
    case UpgradeType::Multiplier: {
        const UpgradeData* row = CurrentRow(upgradeType);
        return !row || row->Gold == 0;
    }
    case UpgradeType::None:
        break;
    }
    return true;
}

namespace {

// The scene object that plays when an in-game upgrade is bought; level upgrades have none.
engine::GameObject* UpgradeEffect(UpgradeType type) {
    GameManager& game = GameManager::I();
    switch (type) {
    case UpgradeType::Treadmill:
        return game.TreadmillEffect.Get();
    case UpgradeType::Fuil:
        return game.FuilEffect.Get();
    case UpgradeType::Multiplier:
        return game.MultiplierEffect.Get();
    default:
        return nullptr;
    }
}

} // namespace

void DataManager::UpgradeSkill(UpgradeType upgradeType, bool v) {
    const UpgradeData* row = ConfigManager::I().FindUpgradeByType(upgradeType);
    if (!row) {
        engine::Log::Error("UpgradeSkill: the upgrade table has no " +
                           std::string(UpgradeTypeName(upgradeType)) + " row for level " +
                           std::to_string(GetLevel(upgradeType)));
        return;
    }
    if (!v && !DataCenter.ChangeGold(-row->Gold)) {
        return;
    }
    CountUp(DataCenter.UpgradeLevel[upgradeType]);
    AdManager::I().LogEvent("upgrades_" + std::string(UpgradeTypeName(upgradeType)), std::nullopt,
                            StageType::FireBaseAndUM);
    DataCenter.SaveData();
    UIManager::Notif(UIName::GameView, UIinfo::RefreshBtn);
    if (engine::GameObject* effect = UpgradeEffect(upgradeType)) {
        // Deactivating and reactivating restarts whatever the effect plays on enable.
        effect->SetActive(false);
        effect->SetActive(true);
    }
}

void DataManager::ChangeSkin(int id) {
    DataCenter.NowSkin = id;
    DataCenter.SaveData();
    GameManager::I().ShowCursher();
}

} // namespace game
