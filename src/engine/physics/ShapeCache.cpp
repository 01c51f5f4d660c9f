#include "engine/physics/ShapeCache.h"

#include <algorithm>

namespace engine {

ShapeCache::ShapeCache() : _empty(new btCompoundShape(false, 0)) {}

std::shared_ptr<btCollisionShape> ShapeCache::Box(const btVector3& halfExtents) {
    std::array<float, 3> key{static_cast<float>(halfExtents.x()), static_cast<float>(halfExtents.y()),
                             static_cast<float>(halfExtents.z())};
    std::weak_ptr<btCollisionShape>& slot = _boxes[key];
    if (auto shape = slot.lock()) {
        return shape;
    }
    auto* box = new btBoxShape(halfExtents);
    // Bullet keeps the margin inside a box; a thin box needs a thinner margin or it turns inside out.
    btScalar smallest = std::min({halfExtents.x(), halfExtents.y(), halfExtents.z()});
    box->setMargin(std::min(box->getMargin(), smallest * btScalar(0.5)));
    std::shared_ptr<btCollisionShape> shape(box);
    slot = shape;
    return shape;
}

} // namespace engine
