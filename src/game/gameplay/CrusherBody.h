#pragma once
// The vehicle the player steers: dressed in the current skin, sized by the upgrades, and driven only
// through the constant force on its drive node.

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <optional>

namespace engine {
class ConstantForce;
}

namespace game {

class CrusherBody : public engine::Behaviour {
public:
    // Force per unit of steering input.
    float PowerRadio = 10;

    // The first constant force at or below the vehicle's root: the drive node's.
    engine::ConstantForce* DriveForce();
    // Dresses the vehicle in the current skin and sizes it by the Size and Power upgrades.
    void ChangeSkin();
    // The crushing zone's radius: the reach that cuts. Power widens it: the authored radius of the saw (a
    // longer saw reaches further) times the Power row's figure times the tuning's ColliderBaseScale. The
    // solid capsule of the drive node keeps its authored size, so a stronger crusher does not shove the cut
    // cubes out of its own whirl.
    void SetReach(float factor);
    // Sets the drive force to the steering vector times PowerRadio, in world x and y.
    void Move(engine::Vec2 direction);

    void OnEnable() override { SetForce({0, 0, 0}); }
    void OnDisable() override { SetForce({0, 0, 0}); }
    void Read(engine::FieldReader& reader) override;

private:
    void SetForce(engine::Vec3 force);
    void DressParts();

    engine::Handle<engine::ConstantForce> _driveForce;
    // The crushing zone's radius as the template has it, read before the first change.
    std::optional<float> _authoredReach;
};

} // namespace game
