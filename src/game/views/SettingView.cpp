/*
 * Turns the three switches' presses into flips of flags on the shared player record and draws the
 * off marks from that record, keeping no copy here. Opening redraws the marks and each flip ends
 * in the same redraw, so the screen follows the record. GetBindComponents has to fill the handles
 * first, because a press is recognised by comparing the pressed button with them.
 */
#include "game/views/SettingView.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/data/DataManager.h"
#include "game/platform/AudioManager.h"
#include "game/ui/ComponentAutoBindTool.h"
#include "game/ui/UIManager.h"
#include "game/views/GameSettings.h"

namespace game {

namespace {

// An empty handle is skipped, so one missing mark does not stop the others being drawn.
void ShowMark(const engine::Handle<engine::RectTransform>& mark, bool shown) {
    if (mark) {
        mark->GetGameObject().SetActive(shown);
    }
}

} // namespace

void SettingView::GetBindComponents(engine::GameObject& go) {
    // The object must carry the bind tool. The numbers are positions in its list, so they have to
    // change together with the list's order.
    auto* bindings = go.GetComponent<ComponentAutoBindTool>();
    m_Btn_Music = bindings->GetBindComponent<engine::Button>(0);
    m_Trans_Music = bindings->GetBindComponent<engine::RectTransform>(1);
    m_Btn_Sound = bindings->GetBindComponent<engine::Button>(2);
    m_Trans_Sound = bindings->GetBindComponent<engine::RectTransform>(3);
    m_Btn_Vibrate = bindings->GetBindComponent<engine::Button>(4);
    m_Trans_Vibrate = bindings->GetBindComponent<engine::RectTransform>(5);
    m_Btn_PrivacyPolicy = bindings->GetBindComponent<engine::Button>(6);
    m_Btn_UserAgreement = bindings->GetBindComponent<engine::Button>(7);
    m_Btn_Close = bindings->GetBindComponent<engine::Button>(8);
}

void SettingView::Notif(UIinfo info, std::any /*data*/) {
    if (info == UIinfo::OpenView) {
        ShowBtnIcon();
    }
}

void SettingView::OnBtnClick(engine::Button* button) {
    BagDataCenter& record = DataManager::I().DataCenter;
    if (m_Btn_Music == button) {
        // Not started or stopped here: the flag counts from the next time the music is asked to start.
        record.Music = !record.Music;
        ShowBtnIcon();
    } else if (m_Btn_Sound == button) {
        record.Sound = !record.Sound;
        // The flag has already been flipped, so this tests the new state: a press while Sound was
        // true lands in the StopBGM branch.
        if (record.Sound) {
            AudioManager::I().PlayBGM("BGM");
        } else {
            AudioManager::I().StopBGM("BGM");
        }
        ShowBtnIcon();
    } else if (m_Btn_Vibrate == button) {
        record.Vibrate = !record.Vibrate;
        ShowBtnIcon();
    } else if (m_Btn_Close == button) {
        // Closing goes through UIManager, since this view's own Notif does nothing with CloseView.
        UIManager::Notif(UIName, UIinfo::CloseView);
    } else if (m_Btn_PrivacyPolicy == button) {
        engine::Application::OpenURL(GameSettings::PrivacyPolicyUrl);
    } else if (m_Btn_UserAgreement == button) {
        engine::Application::OpenURL(GameSettings::UserAgreementUrl);
    }
}

void SettingView::ShowBtnIcon() {
    const BagDataCenter& record = DataManager::I().DataCenter;
    ShowMark(m_Trans_Music, !record.Music);
    ShowMark(m_Trans_Sound, !record.Sound);
    ShowMark(m_Trans_Vibrate, !record.Vibrate);
}

} // namespace game
