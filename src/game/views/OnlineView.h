#pragma once
// The offline screen: it covers the game while the device has no network. Nothing opens it but the view
// registry, after showing another view without a connection; it asks again twice a second and closes itself
// as soon as the network is back, leaving whatever was beneath it usable again.

#include "game/ui/AbstractUI.h"

namespace game {

class OnlineView : public AbstractUI {
public:
    // Seconds between two network checks while the screen is up.
    static constexpr float CheckSeconds = 0.5f;

    // The view binds no controls.
    void GetBindComponents(engine::GameObject& go) override;
    // OpenView starts a polling chain; every opening while shown starts one more, and the first to find a
    // connection closes the view, which ends them all.
    void Notif(UIinfo info, std::any data) override;
    void OnBtnClick(engine::Button* button) override;
    // Waits CheckSeconds, then closes the view when the network is back or polls again.
    void CheckOnline();
};

} // namespace game
