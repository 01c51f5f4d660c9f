#include "game/views/FinishView.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Text.h"
#include "game/core/NumberText.h"
#include "game/data/CountUp.h"
#include "game/data/DataManager.h"
#include "game/gameplay/GameManager.h"
#include "game/platform/AdManager.h"
#include "game/platform/AudioManager.h"
#include "game/ui/ComponentAutoBindTool.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {

void SetShown(const engine::Handle<engine::Button>& button, bool shown) {
    if (button) {
        button->GetGameObject().SetActive(shown);
    }
}

} // namespace

void FinishView::GetBindComponents(engine::GameObject& go) {
    auto* bindings = go.GetComponent<ComponentAutoBindTool>();
    m_Txt_Money = bindings->GetBindComponent<engine::Text>(0);
    m_Btn_AdMore = bindings->GetBindComponent<engine::Button>(1);
    m_Btn_FillTank = bindings->GetBindComponent<engine::Button>(2);
    m_Btn_Close = bindings->GetBindComponent<engine::Button>(3);
}

void FinishView::Notif(UIinfo info, std::any data) {
    if (info == UIinfo::OpenView) {
        Open(std::any_cast<float>(data));
    } else if (info == UIinfo::CloseView) {
        OnClose();
    }
}

void FinishView::Open(float gold) {
    BagDataCenter& record = DataManager::I().DataCenter;
    AdManager::I().ShowInterstitial("finish");
    LogMissionEvent("_finish");
    CountUp(GameManager::I().PlayTime);
    AudioManager::I().PlayEffect("Finish");
    _gold = gold;
    if (m_Txt_Money) {
        m_Txt_Money->Content = "+" + GeneralFloatText(_gold) + "$";
    }
    Last = !Last;
    SetShown(m_Btn_AdMore, !Last);
    SetShown(m_Btn_FillTank, Last);
    ShowJoystick(false);
    // Routines only start on a live behaviour, and the registry shows the view only after this returns.
    GetGameObject().SetActive(true);
    DelayShowClose(1);
    CountUp(record.GameTime);
    record.SaveData();
}

void FinishView::OnClose() {
    // GameTime already counts this run, so the prompt comes once, as the run before Ad_Start closes.
    if (DataManager::I().DataCenter.GameTime == AdManager::I().Ad_Start - 1) {
        AdManager::I().showGooglePlayAssess();
    }
}

void FinishView::OnBtnClick(engine::Button* button) {
    if (m_Btn_AdMore == button) {
        AdManager::I().ShowVideo([this] {
            LogMissionEvent("_reward");
            GetReward(2);
        });
    } else if (m_Btn_Close == button) {
        AdManager::I().ShowInterstitial("normal");
        LogMissionEvent("_nothanks");
        GetReward(0);
    } else if (m_Btn_FillTank == button) {
        AdManager::I().ShowVideo([this] {
            // The main screen reset the fuel when the run stopped, so showing the stick lets the run go on.
            ShowJoystick(true);
            LogMissionEvent("_reward_FillTank");
            UIManager::Notif(UIName, UIinfo::CloseView);
        });
    }
}

void FinishView::GetReward(int v) {
    BagDataCenter& record = DataManager::I().DataCenter;
    // Made even when it is zero: the change is what tells every view to redraw the gold.
    record.ChangeGold(_gold * static_cast<float>(v));
    record.SaveData();
    UIManager::Notif(UIName, UIinfo::CloseView);
    UIManager::Notif(game::UIName::GameView, UIinfo::OpenView);
}

void FinishView::DelayShowClose(int v) {
    SetShown(m_Btn_Close, false);
    StartRoutine(static_cast<float>(v), [this] { SetShown(m_Btn_Close, true); });
}

void FinishView::LogMissionEvent(const std::string& suffix) const {
    AdManager::I().LogEvent("lv_" + std::to_string(DataManager::I().DataCenter.Mission) + suffix);
}

void FinishView::ShowJoystick(bool shown) {
    if (engine::Joystick* joystick = GameManager::I().JoyStick.Get()) {
        joystick->GetGameObject().SetActive(shown);
    }
}

} // namespace game
