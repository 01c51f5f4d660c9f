#include "game/views/OnlineView.h"

#include "engine/core/GameObject.h"
#include "game/gameplay/GameManager.h"
#include "game/ui/UIManager.h"

namespace game {

// The screen has no controls of its own, so its bound list is empty and nothing is read from it.
void OnlineView::GetBindComponents(engine::GameObject& /*go*/) {}

void OnlineView::Notif(UIinfo info, std::any /*data*/) {
    if (info == UIinfo::OpenView) {
        // Routines only start on a live behaviour, and the registry shows the view only after this returns.
        GetGameObject().SetActive(true);
        CheckOnline();
    }
}

void OnlineView::OnBtnClick(engine::Button* /*button*/) {}

void OnlineView::CheckOnline() {
    StartRoutine(CheckSeconds, [this] {
        if (GameManager::I().IsConnectedInternet()) {
            UIManager::Notif(UIName, UIinfo::CloseView);
        } else {
            CheckOnline();
        }
    });
}

} // namespace game
