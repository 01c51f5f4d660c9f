#pragma once
// The view registry: a component on the UI root whose state is class-wide, so any code can notify views
// without holding a reference to it.

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "game/core/Types.h"
#include "game/ui/AbstractUI.h"

#include <any>
#include <optional>
#include <vector>

namespace game {

class UIManager : public engine::Behaviour {
public:
    // Every loaded view in UIName order, at most one per name. Absent until a registry is created; nothing
    // is ever removed from it.
    static inline std::optional<std::vector<engine::Handle<AbstractUI>>> _allUI;
    // The UI root, parent of every view.
    static inline engine::Handle<engine::RectTransform> Transform;

    // Tells every loaded view, shown or hidden, in list order; loads, shows and hides nothing.
    static void NotifAll(UIinfo info, std::any data = {});

protected:
    void Awake() override;
};

} // namespace game
