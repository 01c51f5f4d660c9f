#pragma once
// Base of the collision shapes. A collider is solid or a trigger; with no rigid body on its object or above
// it, it stands still.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <cstdint>
#include <memory>

class btCollisionObject;
class btCollisionShape;

namespace engine {

class ContactTracker;
class PhysicsWorld;
class Rigidbody;
class ShapeCache;

class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    // A trigger reports overlaps and pushes nothing.
    bool IsTrigger() const { return _isTrigger; }
    void SetIsTrigger(bool trigger);
    // Offset of the shape from its node, in the node's space.
    Vec3 Center() const { return _center; }
    // While the collider is still (no rigid body on it or above), false lets solid bodies pass through it and
    // leaves it to the triggers that move with a body. A picture's cubes are like that: a moving crusher
    // finds them, while cut cubes fall past the ones still standing instead of jamming against them.
    bool SolidWhenStill() const { return _solidWhenStill; }
    // Surface friction of a still collider (Bullet multiplies the two surfaces' values); low for slides.
    float Friction() const { return _friction; }
    void SetFriction(float friction);
    void SetSolidWhenStill(bool solid);
    void SetCenter(Vec3 center);
    // The rigid body this collider moves with, on its object or above it; null for a still collider.
    Rigidbody* AttachedRigidbody() const;

    void Read(FieldReader& reader) override;

protected:
    // The Bullet shape for a node of this lossy scale.
    virtual std::shared_ptr<btCollisionShape> MakeShape(ShapeCache& cache, Vec3 scale) const = 0;
    // Subclasses call this when a size changes; the new shape is made before the next step.
    void ShapeChanged();

    void OnAttached() override;
    void OnHierarchyActiveChanged(bool active) override;
    void OnTransformChanged() override;
    void OnDetached() override;

private:
    friend class PhysicsWorld;
    friend class Rigidbody;
    friend class ContactTracker;

    // What this collider is in the Bullet world. Parked: a still collider that left physics keeps its object
    // in the Bullet world until the next flush, so one that comes back before then (a pooled cube returned
    // and taken again in the same frame) only has its pose updated.
    enum class Role { None, Static, Trigger, BodyPart, Parked };

    // What the colliders under one parent share. A flush reconciles a rebuilt picture's thousands of cubes,
    // all under one anchor, so the walk up from that parent is made once for the lot.
    struct ParentFacts {
        const Transform* parent = nullptr;
        // The rigid body on the parent or above it.
        Rigidbody* owner = nullptr;
        Quat rotation{};
        Vec3 scale{1, 1, 1};
    };

    void Join();
    void Leave();
    void Queue();
    void MarkDirty();
    // Brings the Bullet side in line with the component; PhysicsWorld calls it between steps, with one
    // `facts` for the whole batch.
    void Reconcile(ParentFacts& facts);
    void TearDown();
    const ParentFacts& FactsAbove(ParentFacts& facts) const;
    // The rigid body on this very object, if it is in the simulation.
    static Rigidbody* SimulatedBodyOn(const GameObject& object);
    // The same for this collider's own object, asked of the object only when it carries a rigid body.
    Rigidbody* SimulatedBodyBesideIt() const;
    // Rigidbody calls this as it comes to or leaves this collider's object.
    void RecheckBodyBesideIt();
    bool RefreshShape(Vec3 scale);
    void MakeObject(bool trigger, Quat rotation);
    // Puts the Bullet object where the node is, turned by `rotation` (the node's in the world); false (and
    // logged, once) for a pose that is not finite, which leaves the object where it was.
    bool PlaceObject(Quat rotation);
    bool PlaceObject();
    bool IsOnObjectOf(const Rigidbody& body) const;

    bool _isTrigger = false;
    bool _solidWhenStill = true;
    float _friction = 0.5f;
    // The solidity the still object was added to the broadphase with.
    bool _solidBuilt = true;
    Vec3 _center{};

    PhysicsWorld* _physics = nullptr;
    // Nonzero while the collider takes part in physics; a new number each time it joins, so contacts from
    // before it left can never be mistaken for new ones.
    uint64_t _serial = 0;
    Role _role = Role::None;
    // The body a BodyPart belongs to, or the body a Trigger rides on.
    Rigidbody* _owner = nullptr;
    std::shared_ptr<btCollisionShape> _shape;
    Vec3 _shapeScale{};
    bool _shapeDirty = true;
    bool _poseDirty = true;
    bool _queued = false;
    bool _reportedBadNumber = false;
    // Whether a rigid body is among its object's components (Rigidbody keeps this up to date). A picture's
    // cubes have none, and finding that out from the object meant reading every one of its components on
    // every cube a flush reconciles.
    bool _bodyBesideIt = false;
    // The static object or trigger ghost of a Static or Trigger collider.
    std::unique_ptr<btCollisionObject> _object;
};

} // namespace engine
