#pragma once
// The base of every view: it is addressed by its UIName and learns of everything through notifications.

#include "engine/core/Behaviour.h"
#include "game/core/Types.h"

#include <any>

namespace engine {
class Button;
class GameObject;
} // namespace engine

namespace game {

class AbstractUI : public engine::Behaviour {
public:
    // Set by the registry when it loads the view; the view uses it to address itself.
    game::UIName UIName = game::UIName::None;

    // Fetches the view's bound controls from its root object; called once, at load.
    virtual void GetBindComponents(engine::GameObject& go) = 0;
    // A notification for this view; `data` is passed through untouched (the run's gold, a skin id, or none).
    virtual void Notif(UIinfo info, std::any data) = 0;
    // One of the view's bound buttons was clicked.
    virtual void OnBtnClick(engine::Button* button) = 0;
};

} // namespace game
