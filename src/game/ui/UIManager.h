#pragma once
// The view registry: a component on the UI root whose state is class-wide, so any code can notify views
// without holding a reference to it. A view is loaded from its template the first time it is opened, its
// buttons wired, and from then on only shown and hidden; views are drawn in UIName order.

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

    // The one entry point. A view never opened is loaded by OpenView and ignores everything else. The view
    // handles the notification first (still hidden on open, still shown on close), then the registry shows or
    // hides it; after showing any view but OnlineView it asks for the network and opens OnlineView without
    // one.
    static void Notif(UIName uIName, UIinfo uIinfo, std::any data = {});
    // Tells every loaded view, shown or hidden, in list order; loads, shows and hides nothing.
    static void NotifAll(UIinfo info, std::any data = {});
    static void Open(UIName uIName, std::any value = {});
    static void Close(UIName uIName);
    // Whether the view is loaded and shown with all its parents.
    static bool GetUIActive(UIName uIName);
    // Drawing order: 1 when x's name is greater, -1 when smaller, 0 when equal.
    static int UISort(const AbstractUI& x, const AbstractUI& y);

protected:
    void Awake() override;

private:
    static AbstractUI* Find(UIName uIName);
    // Loads the view's template under the root, hidden, binds and wires it and files it in drawing order;
    // null (and an error line) when the template is missing or has no view on its root.
    static AbstractUI* Load(UIName uIName);
    static void WireButtons(AbstractUI& view);
    static void Restack();
};

} // namespace game
