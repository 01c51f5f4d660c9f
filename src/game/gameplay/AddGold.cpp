#include "game/gameplay/AddGold.h"

#include "engine/core/FieldReader.h"
#include "game/config/ConfigManager.h"
#include "game/data/DataManager.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/ResManager.h"

namespace game {

void AddGold::Read(engine::FieldReader& reader) {
    reader.Read("value", value);
}

float AddGold::CreditFor(float value) {
    if (DataManager::I().GetLevel(UpgradeType::Multiplier) < 1) {
        return value;
    }
    return value * ConfigManager::I().FindUpgradeByType(UpgradeType::Multiplier)->Parm;
}

void AddGold::OnEnable() {
    // The run's reward takes the same amount, so the finish screen shows and doubles what was credited.
    _credited = CreditFor(value);
    GameManager::I().AddLevelReward(_credited);
    DataManager::I().DataCenter.ChangeGold(_credited);
    DelayClose(ConfigManager::I().SOConfig().GoldTime);
}

void AddGold::DelayClose(float v) {
    // Hiding the pop-up earlier (a new level recycles the pool) ends this routine, so it never returns twice.
    StartRoutine(v, [this] { ResManager::I().ReturnToCache(&GetGameObject()); });
}

} // namespace game
