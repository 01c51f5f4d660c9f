/*
 * Turns a radius, an end-to-end height and an axis into a Bullet capsule fitted to the node's
 * scale. The setters and Read only mark the shape stale through ShapeChanged; MakeShape builds the
 * capsule later, when the collider is reconciled.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/core/FieldReader.h"

#include <algorithm>
#include <btBulletCollisionCommon.h>
#include <cmath>

namespace engine {

void CapsuleCollider::SetRadius(float radius) {
    if (_radius != radius) {
        _radius = radius;
        ShapeChanged();
    }
}

void CapsuleCollider::SetHeight(float height) {
    if (_height != height) {
        _height = height;
        ShapeChanged();
    }
}

void CapsuleCollider::SetDirection(int direction) {
    // MakeShape indexes a three-element array with this, so it must stay within 0 to 2.
    direction = std::clamp(direction, 0, 2);
    if (_direction != direction) {
        _direction = direction;
        ShapeChanged();
    }
}

void CapsuleCollider::Read(FieldReader& reader) {
    Collider::Read(reader);
    float radius = _radius;
    reader.Read("radius", radius);
    SetRadius(radius);
    float height = _height;
    reader.Read("height", height);
    SetHeight(height);
    int direction = _direction;
    reader.Read("direction", direction);
    SetDirection(direction);
}

std::shared_ptr<btCollisionShape> CapsuleCollider::MakeShape(ShapeCache&, Vec3 scale) const {
    float axes[3] = {std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)};
    float along = axes[_direction];
    // The larger cross scale wins, as a capsule stays round. Scale (2, 1, 3) along y with radius
    // 0.5 and height 2 gives radius 1.5, and 2 - 3 is clamped to a straight part of 0: a ball.
    float across = std::max(axes[(_direction + 1) % 3], axes[(_direction + 2) % 3]);
    // The floor keeps the radius above zero when a cross scale or the radius is zero.
    float radius = std::max(std::fabs(_radius) * across, 1e-4f);
    // Bullet measures the straight part only, between the centres of the two caps.
    float straight = std::max(std::fabs(_height) * along - 2 * radius, 0.0f);
    switch (_direction) {
    case 0:
        return std::shared_ptr<btCollisionShape>(new btCapsuleShapeX(radius, straight));
    case 2:
        return std::shared_ptr<btCollisionShape>(new btCapsuleShapeZ(radius, straight));
    default:
        return std::shared_ptr<btCollisionShape>(new btCapsuleShape(radius, straight));
    }
}

} // namespace engine
