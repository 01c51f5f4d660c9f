/*
 * Decides whether a button can be pressed, from its own state first and then from the canvas
 * groups on its object and the ancestors.
 */
#include "engine/ui/Button.h"

#include "engine/core/FieldReader.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

bool Button::IsInteractable() const {
    if (!Interactable || !IsActiveAndEnabled()) {
        return false;
    }
    // Starts at the button's own object, so a group there counts too.
    for (const Transform* t = &GetTransform(); t; t = t->Parent()) {
        for (const auto& c : t->GetGameObject().Components()) {
            auto* group = dynamic_cast<const CanvasGroup*>(c.get());
            // A disabled or inactive group has no say.
            if (group && group->IsActiveAndEnabled() && !group->Interactable) {
                return false;
            }
        }
    }
    return true;
}

void Button::Read(FieldReader& reader) {
    reader.Read("interactable", Interactable);
}

} // namespace engine
