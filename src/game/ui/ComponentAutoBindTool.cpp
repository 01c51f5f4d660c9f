/*
 * Turns the stored list of paths and kinds back into live component handles when a view's template
 * is read. Read resolves each path from its own node and hands the node to FindKind, which looks
 * the kind up in a table of finder functions. Each list entry yields one handle, found or not, so
 * an index in the template is the same index in m_BindComs.
 */
#include "game/ui/ComponentAutoBindTool.h"

#include "engine/core/FieldReader.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <functional>
#include <map>

namespace game {

namespace {

using Finder = std::function<engine::Component*(engine::GameObject&)>;

template <class T>
Finder Of() {
    return [](engine::GameObject& go) -> engine::Component* { return go.GetComponent<T>(); };
}

const std::map<std::string, Finder>& Finders() {
    // Built on the first call and shared afterwards. The two transform kinds have their own
    // lambdas because they come from dedicated getters, not from GetComponent.
    static const std::map<std::string, Finder> finders = {
        {"Transform", [](engine::GameObject& go) -> engine::Component* { return &go.GetTransform(); }},
        {"RectTransform", [](engine::GameObject& go) -> engine::Component* { return go.GetRectTransform(); }},
        {"Canvas", Of<engine::Canvas>()},
        {"CanvasGroup", Of<engine::CanvasGroup>()},
        {"Button", Of<engine::Button>()},
        {"Image", Of<engine::Image>()},
        {"Text", Of<engine::Text>()},
    };
    return finders;
}

} // namespace

engine::Component* ComponentAutoBindTool::FindKind(engine::GameObject& node, const std::string& kind) {
    auto it = Finders().find(kind);
    return it == Finders().end() ? nullptr : it->second(node);
}

void ComponentAutoBindTool::Read(engine::FieldReader& reader) {
    m_BindComs.clear();
    if (!reader.Has("m_BindComs")) {
        return;
    }
    const engine::Json& list = reader.Raw()["m_BindComs"];
    if (!list.is_array()) {
        engine::Log::Error(reader.Context().Source() + ": m_BindComs must be a list");
        return;
    }
    for (const engine::Json& entry : list) {
        // An entry that is not an object reads as an empty path and kind: it resolves to this
        // node, matches no finder and still takes up its position.
        std::string path = entry.is_object() ? entry.value("path", std::string()) : std::string();
        std::string kind = entry.is_object() ? entry.value("type", std::string()) : std::string();
        engine::Transform* node = path.empty() ? &GetTransform() : GetTransform().Find(path);
        engine::Component* control = node ? FindKind(node->GetGameObject(), kind) : nullptr;
        if (!control) {
            // The size is the index this entry is about to take, so the second entry is reported
            // as number 1.
            engine::Log::Error(reader.Context().Source() + ": bound component " +
                               std::to_string(m_BindComs.size()) + " (" + kind + " at \"" + path +
                               "\") is missing");
        }
        m_BindComs.emplace_back(control);
    }
}

} // namespace game
