#pragma once
// The level-complete screen: enough of the picture is cut. It stays up for two seconds with no controls,
// then moves the player on to the next mission as a fresh start: gold at zero and the four level upgrades
// back at their first level, the in-game upgrades kept.

#include "game/ui/AbstractUI.h"

namespace game {

class LevelFinishView : public AbstractUI {
public:
    // Seconds the screen stays up before the next mission.
    static constexpr float ShowSeconds = 2;

    // The view binds no controls.
    void GetBindComponents(engine::GameObject& go) override;
    // Only OpenView does anything; the registry hides the view on CloseView.
    void Notif(UIinfo info, std::any data) override;
    void OnBtnClick(engine::Button* button) override;
    // After `v` seconds: closes the screen, advances the mission, clears the gold and the level upgrades,
    // saves and opens the main screen.
    void DelayShowNextLevel(float v);

private:
    void Open();
    void NextLevel();
};

} // namespace game
