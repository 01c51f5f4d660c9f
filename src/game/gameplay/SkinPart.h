#pragma once
// Markers for the vehicle's parts that take the skin's materials: gears (ChiLun) and rods (Pipe).

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/render/MeshRenderer.h"

namespace game {

class SkinPart : public engine::Component {
public:
    // The mesh renderer on the part's own object, looked up once.
    engine::MeshRenderer* PartRenderer() {
        if (!_partRenderer) {
            _partRenderer = GetComponent<engine::MeshRenderer>();
        }
        return _partRenderer.Get();
    }

private:
    engine::Handle<engine::MeshRenderer> _partRenderer;
};

class ChiLun : public SkinPart {};
class Pipe : public SkinPart {};

} // namespace game
