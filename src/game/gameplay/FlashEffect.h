#pragma once
// A one-shot flash that plays whenever its object is shown: it grows, then hides itself again.

#include "engine/core/Behaviour.h"

namespace game {

class FlashEffect : public engine::Behaviour {
public:
    // Final size of the flash, in world units across.
    float size = 8;
    // Seconds the flash takes.
    float duration = 0.5f;

    void OnEnable() override;
    void Read(engine::FieldReader& reader) override;
};

} // namespace game
