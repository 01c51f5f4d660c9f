#pragma once
// Shared transparency and interactivity of a subtree: alphas of nested groups multiply, and one group that
// says no is enough to make the buttons below it unclickable or to let presses fall through.

#include "engine/core/Behaviour.h"

namespace engine {

class CanvasGroup : public Behaviour {
public:
    float Alpha = 1;
    bool Interactable = true;
    // False lets presses through everything below, to whatever lies underneath.
    bool BlocksRaycasts = true;

    void Read(FieldReader& reader) override;
};

} // namespace engine
