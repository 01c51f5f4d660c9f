/*
 * Holds a sphere's radius and builds its Bullet shape, the reader going through the same change
 * check as the setter.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/core/FieldReader.h"

#include <algorithm>
#include <btBulletCollisionCommon.h>
#include <cmath>

namespace engine {

void SphereCollider::SetRadius(float radius) {
    if (_radius != radius) {
        _radius = radius;
        ShapeChanged();
    }
}

void SphereCollider::Read(FieldReader& reader) {
    Collider::Read(reader);
    float radius = _radius;
    reader.Read("radius", radius);
    SetRadius(radius);
}

std::shared_ptr<btCollisionShape> SphereCollider::MakeShape(ShapeCache&, Vec3 scale) const {
    // Signs are dropped: scale (1, -3, 2) with radius 0.5 gives 1.5.
    float largest = std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
    return std::shared_ptr<btCollisionShape>(
        new btSphereShape(std::max(std::fabs(_radius) * largest, 1e-4f)));
}

} // namespace engine
