#pragma once
// Bullet shapes shared between colliders of the same size. Internal to the physics module.
//
// A picture is thousands of unit cubes; one box shape serves them all, which keeps memory small and lets the
// narrowphase work on one shape that stays in cache.

#include <btBulletCollisionCommon.h>

#include <array>
#include <map>
#include <memory>

namespace engine {

class ShapeCache {
public:
    ShapeCache();
    // A box with these half extents, shared with every other box of the same size.
    std::shared_ptr<btCollisionShape> Box(const btVector3& halfExtents);
    // A shape with nothing in it, for a rigid body with no solid collider.
    std::shared_ptr<btCollisionShape> Empty() const { return _empty; }

private:
    std::map<std::array<float, 3>, std::weak_ptr<btCollisionShape>> _boxes;
    std::shared_ptr<btCollisionShape> _empty;
};

} // namespace engine
