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

void AddGold::OnEnable() {
    GameManager::I().AddLevelReward(value);
    DataManager::I().DataCenter.ChangeGold(value);
    DelayClose(ConfigManager::I().SOConfig().GoldTime);
}

void AddGold::DelayClose(float v) {
    // Hiding the pop-up earlier (a new level recycles the pool) ends this routine, so it never returns twice.
    StartRoutine(v, [this] { ResManager::I().ReturnToCache(&GetGameObject()); });
}

} // namespace game
