#pragma once
// The bound-component list of a view: the controls its code uses, in binding order, stored with the view's
// template (tools/bind-templates writes it) and read back when the view is loaded. Views take their controls
// from it by position.

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"

#include <string>
#include <vector>

namespace engine {
class GameObject;
}

namespace game {

class ComponentAutoBindTool : public engine::Component {
public:
    // In binding order. An entry that the template names but that cannot be found stays as an empty handle,
    // so the positions after it keep their meaning.
    std::vector<engine::Handle<engine::Component>> m_BindComs;

    // The entry at `index` as a T (a kind derived from T counts); null with the error line "索引无效" past
    // the end, or "类型无效" when the entry is not a live T.
    template <class T>
    T* GetBindComponent(int index) const {
        if (index < 0 || static_cast<size_t>(index) >= m_BindComs.size()) {
            engine::Log::Error("索引无效");
            return nullptr;
        }
        T* control = dynamic_cast<T*>(m_BindComs[static_cast<size_t>(index)].Get());
        if (!control) {
            engine::Log::Error("类型无效");
            return nullptr;
        }
        return control;
    }

    // The control of a kind ("Button", "Transform", ...) on a node; null when the node has none or the
    // toolkit has no control of that kind.
    static engine::Component* FindKind(engine::GameObject& node, const std::string& kind);

    // "m_BindComs": [{"path": "Panel/Btn_Play", "type": "Button"}, ...], paths from this object ("" for
    // itself).
    void Read(engine::FieldReader& reader) override;
};

} // namespace game
