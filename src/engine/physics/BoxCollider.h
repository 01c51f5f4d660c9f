#pragma once
// A box collider, centred on its node (plus Center).

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
public:
    // Edge lengths in the node's space.
    Vec3 Size() const { return _size; }
    void SetSize(Vec3 size);

    void Read(FieldReader& reader) override;

protected:
    std::shared_ptr<btCollisionShape> MakeShape(ShapeCache& cache, Vec3 scale) const override;

private:
    Vec3 _size{1, 1, 1};
};

} // namespace engine
