/*
 * Carries cubes along and scrolls the belt's texture to match. Collision callbacks keep the list
 * of cubes in contact, and each Update drives the bodies in that list, then advances the texture
 * offset.
 */
#include "game/gameplay/ConveyorBelt.h"

#include "engine/core/FieldReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/gameplay/CubeRule.h"

namespace game {

void ConveyorBelt::Read(engine::FieldReader& reader) {
    reader.Read("UVRadio", UVRadio);
    reader.Read("speed", speed);
    reader.Read("direction", direction);
}

void ConveyorBelt::Start() {
    if (auto* renderer = GetComponent<engine::MeshRenderer>()) {
        material = &renderer->Material();
    }
}

void ConveyorBelt::OnCollisionEnter(engine::Collision& collision) {
    if (collision.gameObject && IsCube(*collision.gameObject)) {
        Append(onBelt, *collision.gameObject);
    }
}

void ConveyorBelt::OnCollisionExit(engine::Collision& collision) {
    if (collision.gameObject && IsCube(*collision.gameObject)) {
        RemoveFirst(onBelt, collision.gameObject);
    }
}

void ConveyorBelt::Update() {
    DropStale(onBelt);
    for (const ListedCube& entry : onBelt) {
        if (engine::Rigidbody* body = entry.body.Get()) {
            // Replaces the body's whole velocity, gravity's share included. The direction is not
            // normalised, so its length scales the speed: length 2 at speed 3 moves a cube at 6.
            body->SetVelocity(direction * speed);
        }
    }
    if (material) {
        // Scaled by frame time: speed 2, UVRadio 0.5 and a 0.02 s frame add 0.02.
        deltY += speed * engine::Time::DeltaTime() * UVRadio;
        material->SetTextureOffset("_MainTex", {0, deltY});
    }
}

} // namespace game
