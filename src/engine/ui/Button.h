#pragma once
// A control that is clicked: pressed and released on it while it can be pressed. Its press and release also
// reach every other component of its object that implements IPointerHandler (a press effect, for instance).

#include "engine/core/Behaviour.h"
#include "engine/ui/ClickEvent.h"

namespace engine {

class Button : public Behaviour {
public:
    bool Interactable = true;
    ClickEvent OnClick;

    // Interactable, active and enabled, and under no canvas group that is not interactable.
    bool IsInteractable() const;
    void Read(FieldReader& reader) override;
};

} // namespace engine
