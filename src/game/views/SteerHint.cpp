/*
 * Decides each frame whether the hint panel is up and swings the hand while it is. Start finds the
 * parts and settles _seen; from then on Update raises it at the first stick movement. An active
 * joystick object is what counts as a run under way.
 */
#include "game/views/SteerHint.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/SaveStore.h"
#include "engine/core/Time.h"
#include "engine/ui/Joystick.h"
#include "game/data/DataManager.h"
#include "game/gameplay/GameManager.h"

#include <cmath>

namespace game {

namespace {

// How far the hand swings either way, in canvas units, and how fast, in radians a second.
constexpr float SwingReach = 160;
constexpr float SwingSpeed = 3.2f;

engine::SaveStore Store() {
    return engine::SaveStore(engine::Application::PersistentDataPath());
}

} // namespace

void SteerHint::Start() {
    _panel = GetTransform().Find("Panel");
    _hand = dynamic_cast<engine::RectTransform*>(GetTransform().Find("Panel/Hand"));
    _seen = Seen();
}

bool SteerHint::Seen() const {
    // Either sign is enough: a GameTime of 1 counts as seen even with no file.
    return DataManager::I().DataCenter.GameTime > 0 || Store().Has(SeenKey);
}

void SteerHint::MarkSeen() {
    // Without this, each further frame of steering would write the file again.
    _seen = true;
    Store().Write(SeenKey, "seen\n");
}

bool SteerHint::Showing() const {
    return _panel && _panel->GetGameObject().ActiveInHierarchy();
}

void SteerHint::Update() {
    if (!_panel) {
        return;
    }
    GameManager& game = GameManager::I();
    engine::Joystick* stick = game.JoyStick.Get();
    bool running = stick && stick->GetGameObject().ActiveInHierarchy();
    if (!_seen && running && stick->Direction().Length() > 0) {
        MarkSeen();
    }
    // Worked out after the steering check, so the frame of the first steer already hides the
    // panel.
    bool show = !_seen && running;
    if (_panel->GetGameObject().ActiveSelf() != show) {
        _panel->GetGameObject().SetActive(show);
    }
    if (show) {
        Swing();
    }
}

void SteerHint::Swing() {
    _swingTime += engine::Time::DeltaTime();
    if (_hand) {
        // One full swing takes 2π / 3.2, about 1.96 seconds, with x first reaching 160 after about
        // 0.49.
        _hand->AnchoredPosition.x = SwingReach * std::sin(_swingTime * SwingSpeed);
    }
}

} // namespace game
