#include "game/ui/UIManager.h"

#include "engine/core/GameObject.h"

namespace game {

void UIManager::Awake() {
    _allUI.emplace();
    Transform = GetGameObject().GetRectTransform();
}

void UIManager::NotifAll(UIinfo info, std::any data) {
    if (!_allUI) {
        return;
    }
    // A view's handling may open another view, which changes the list; walk a copy.
    std::vector<engine::Handle<AbstractUI>> views = *_allUI;
    for (const engine::Handle<AbstractUI>& view : views) {
        if (view) {
            view->Notif(info, data);
        }
    }
}

} // namespace game
