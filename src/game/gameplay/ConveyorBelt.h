#pragma once
// The optional conveyor: drives every cube lying on it at a fixed velocity and scrolls its texture to match.

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "game/gameplay/CubeRule.h"

namespace engine {
class Material;
}

namespace game {

class ConveyorBelt : public engine::Behaviour {
public:
    // Texture scroll per unit of belt travel.
    float UVRadio = 0.1f;
    // Set at every level reset from the Treadmill upgrade.
    float speed = 0;
    // World direction of travel; its length scales the speed.
    engine::Vec3 direction{1, 0, 0};
    // Cubes touching the belt, in order of first contact. Entries of cubes gone back to the pool are dropped
    // before each frame's drive.
    CubeList onBelt;
    // The belt's own material instance, owned by its renderer.
    engine::Material* material = nullptr;
    // Accumulated texture offset; never reset, so the texture goes on from where it stopped.
    float deltY = 0;

    void Start() override;
    void Update() override;
    void OnCollisionEnter(engine::Collision& collision) override;
    void OnCollisionExit(engine::Collision& collision) override;
    void Read(engine::FieldReader& reader) override;
};

} // namespace game
