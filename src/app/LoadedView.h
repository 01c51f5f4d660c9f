#pragma once
// A loaded view by name, found in the registry's list the way the game's own screens find each other.

#include "game/ui/UIManager.h"

namespace app {

template <class View>
View* LoadedView(game::UIName name) {
    if (!game::UIManager::_allUI) {
        return nullptr;
    }
    for (const auto& view : *game::UIManager::_allUI) {
        if (view && view->UIName == name) {
            return dynamic_cast<View*>(view.Get());
        }
    }
    return nullptr;
}

} // namespace app
