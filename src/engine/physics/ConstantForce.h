#pragma once
// A force pushed into the rigid body of the same object at every physics step, until changed.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class PhysicsWorld;

class ConstantForce : public Component {
public:
    // In world axes.
    Vec3 Force{};
    // In this object's own axes, turned with it.
    Vec3 RelativeForce{};

    void Read(FieldReader& reader) override;

protected:
    void OnAttached() override;
    void OnHierarchyActiveChanged(bool active) override;
    void OnDetached() override;

private:
    friend class PhysicsWorld;
    PhysicsWorld* _physics = nullptr;
    bool _listed = false;
};

} // namespace engine
