#pragma once
// A capsule collider: a cylinder with half spheres on its ends, along one axis of its node.

#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Collider {
public:
    float Radius() const { return _radius; }
    void SetRadius(float radius);
    // End to end, caps included; never less than the diameter.
    float Height() const { return _height; }
    void SetHeight(float height);
    // The node axis the capsule lies along: 0 x, 1 y, 2 z.
    int Direction() const { return _direction; }
    void SetDirection(int direction);

    void Read(FieldReader& reader) override;

protected:
    std::shared_ptr<btCollisionShape> MakeShape(ShapeCache& cache, Vec3 scale) const override;

private:
    float _radius = 0.5f;
    float _height = 2;
    int _direction = 1;
};

} // namespace engine
