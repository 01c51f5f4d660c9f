/*
 * A box collider that reports a shape change only when its size really differs, and gets its
 * Bullet shape from the cache.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/core/FieldReader.h"
#include "engine/physics/ShapeCache.h"

#include <algorithm>
#include <cmath>

namespace engine {

void BoxCollider::SetSize(Vec3 size) {
    if (_size != size) {
        _size = size;
        ShapeChanged();
    }
}

void BoxCollider::Read(FieldReader& reader) {
    Collider::Read(reader);
    Vec3 size = _size;
    reader.Read("size", size);
    SetSize(size);
}

std::shared_ptr<btCollisionShape> BoxCollider::MakeShape(ShapeCache& cache, Vec3 scale) const {
    Vec3 s = _size.Scaled(scale);
    // Bullet needs a box with some thickness on every axis.
    auto half = [](float edge) { return std::max(std::fabs(edge) * 0.5f, 1e-4f); };
    // Half edges, sign ignored: size (2, 0, -4) at scale 1 gives 1, 0.0001 and 2.
    return cache.Box(btVector3(half(s.x), half(s.y), half(s.z)));
}

} // namespace engine
