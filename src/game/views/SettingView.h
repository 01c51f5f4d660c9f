#pragma once
// The settings screen: music, sound and vibration switches with their off marks, the privacy-policy and
// user-agreement pages (GameSettings), and a close button. The switches change the player record in memory
// only; they reach the save file with the record's next save.

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "game/ui/AbstractUI.h"

namespace game {

class SettingView : public AbstractUI {
public:
    // Bound controls, in binding order; each mark is shown while its switch is off.
    engine::Handle<engine::Button> m_Btn_Music;
    engine::Handle<engine::RectTransform> m_Trans_Music;
    engine::Handle<engine::Button> m_Btn_Sound;
    engine::Handle<engine::RectTransform> m_Trans_Sound;
    engine::Handle<engine::Button> m_Btn_Vibrate;
    engine::Handle<engine::RectTransform> m_Trans_Vibrate;
    engine::Handle<engine::Button> m_Btn_PrivacyPolicy;
    engine::Handle<engine::Button> m_Btn_UserAgreement;
    engine::Handle<engine::Button> m_Btn_Close;

    void GetBindComponents(engine::GameObject& go) override;
    // OpenView redraws the marks; everything else is left to the registry.
    void Notif(UIinfo info, std::any data) override;
    void OnBtnClick(engine::Button* button) override;
    // Shows each off mark exactly while its flag is false.
    void ShowBtnIcon();
};

} // namespace game
