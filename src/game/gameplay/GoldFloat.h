#pragma once
// The look of a gold pop-up: it rises, spins and shrinks away over the pop-up's life, with the gold it
// credited written over it.

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace game {

class GoldFloat : public engine::Behaviour {
public:
    // Units risen per second, and degrees turned per second.
    float rise = 4;
    float spin = 540;

    void OnEnable() override;
    void Update() override;
    void OnGUI() override;
    void Read(engine::FieldReader& reader) override;

private:
    float _age = 0;
};

} // namespace game
