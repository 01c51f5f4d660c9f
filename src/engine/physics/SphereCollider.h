#pragma once
// A sphere collider; a non-uniform scale uses its largest axis.

#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
public:
    float Radius() const { return _radius; }
    void SetRadius(float radius);

    void Read(FieldReader& reader) override;

protected:
    std::shared_ptr<btCollisionShape> MakeShape(ShapeCache& cache, Vec3 scale) const override;

private:
    float _radius = 0.5f;
};

} // namespace engine
