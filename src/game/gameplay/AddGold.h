#pragma once
// A gold pop-up: credits its gold the moment it appears, then goes back to the pool after a while. Once the
// gold converter (the Multiplier upgrade) is bought, every pop-up credits its value times the converter's
// figure.

#include "engine/core/Behaviour.h"

namespace game {

class AddGold : public engine::Behaviour {
public:
    // Gold this pop-up is worth; the template pooled under the key "5" has 5.
    float value = 0;

    // What the pop-up credited when it last appeared; its look shows this amount.
    float Credited() const { return _credited; }
    // The gold a pop-up worth `value` credits with the player's Multiplier level now.
    static float CreditFor(float value);

    void OnEnable() override;
    // Returns the pop-up to the pool after `v` seconds, unless it is hidden first.
    void DelayClose(float v);
    void Read(engine::FieldReader& reader) override;

private:
    float _credited = 0;
};

} // namespace game
