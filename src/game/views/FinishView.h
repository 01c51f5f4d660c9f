#pragma once
// The finish screen: the run has burnt its fuel. It shows the run's gold, which was credited while the run
// went on, and offers one rewarded video, alternating from one showing to the next: that gold twice more, or
// a refill that lets the same run go on. Declining goes back to the main screen with nothing more.

#include "engine/core/Object.h"
#include "game/ui/AbstractUI.h"

namespace engine {
class Text;
} // namespace engine

namespace game {

class FinishView : public AbstractUI {
public:
    // Bound controls, in binding order.
    engine::Handle<engine::Text> m_Txt_Money;
    engine::Handle<engine::Button> m_Btn_AdMore;
    engine::Handle<engine::Button> m_Btn_FillTank;
    engine::Handle<engine::Button> m_Btn_Close;
    // The offer shown last, flipped at every opening: true at first, so the first showing offers more gold.
    bool Last = true;

    void GetBindComponents(engine::GameObject& go) override;
    // OpenView takes the run's gold as a float; any other payload throws std::bad_any_cast.
    void Notif(UIinfo info, std::any data) override;
    void OnBtnClick(engine::Button* button) override;
    // Credits the run's gold `v` more times, saves, closes and returns to the main screen.
    void GetReward(int v);
    // Hides the close button now and shows it again after `v` seconds, so an offer is seen before it can be
    // declined.
    void DelayShowClose(int v);

private:
    void Open(float gold);
    void OnClose();
    void LogMissionEvent(const std::string& suffix) const;
    static void ShowJoystick(bool shown);

    float _gold = 0;
};

} // namespace game
