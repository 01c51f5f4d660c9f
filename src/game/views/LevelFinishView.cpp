#include "game/views/LevelFinishView.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Joystick.h"
#include "game/data/CountUp.h"
#include "game/data/DataManager.h"
#include "game/gameplay/GameManager.h"
#include "game/platform/AdManager.h"
#include "game/ui/UIManager.h"

namespace game {

// The screen has no controls of its own, so its bound list is empty and nothing is read from it.
void LevelFinishView::GetBindComponents(engine::GameObject& /*go*/) {}

void LevelFinishView::Notif(UIinfo info, std::any /*data*/) {
    if (info == UIinfo::OpenView) {
        Open();
    }
}

void LevelFinishView::OnBtnClick(engine::Button* /*button*/) {}

void LevelFinishView::Open() {
    BagDataCenter& record = DataManager::I().DataCenter;
    // Still the completed mission's number: the finish screen sends the same event.
    AdManager::I().LogEvent("lv_" + std::to_string(record.Mission) + "_finish");
    GameManager::I().PlayTime = 0;
    // Routines only start on a live behaviour, and the registry shows the view only after this returns.
    GetGameObject().SetActive(true);
    DelayShowNextLevel(ShowSeconds);
    CountUp(record.GameTime);
    record.SaveData();
    if (engine::Joystick* joystick = GameManager::I().JoyStick.Get()) {
        joystick->GetGameObject().SetActive(false);
    }
}

void LevelFinishView::DelayShowNextLevel(float v) {
    StartRoutine(v, [this] { NextLevel(); });
}

void LevelFinishView::NextLevel() {
    UIManager::Notif(UIName, UIinfo::CloseView);
    BagDataCenter& record = DataManager::I().DataCenter;
    CountUp(record.Mission);
    // Made even with no gold: the change is what tells every view to redraw the balance.
    record.ChangeGold(-record.Gold());
    for (UpgradeType type : {UpgradeType::Length, UpgradeType::Oil, UpgradeType::Power, UpgradeType::Size}) {
        record.UpgradeLevel.erase(type);
    }
    record.SaveData();
    UIManager::Notif(game::UIName::GameView, UIinfo::OpenView);
}

} // namespace game
