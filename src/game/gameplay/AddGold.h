#pragma once
// A gold pop-up: credits its value the moment it appears, then goes back to the pool after a while.

#include "engine/core/Behaviour.h"

namespace game {

class AddGold : public engine::Behaviour {
public:
    // Gold this pop-up is worth; the template pooled under the key "5" has 5.
    float value = 0;

    void OnEnable() override;
    // Returns the pop-up to the pool after `v` seconds, unless it is hidden first.
    void DelayClose(float v);
    void Read(engine::FieldReader& reader) override;
};

} // namespace game
