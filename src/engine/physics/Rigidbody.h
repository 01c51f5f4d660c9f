#pragma once
// A body moved by the simulation: mass, drag, gravity, locks per world axis, velocity and forces. Its solid
// colliders (on its object and below it, down to the next rigid body) move with it as one shape.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <memory>
#include <string_view>
#include <vector>

class btCollisionShape;
class btRigidBody;

namespace engine {

class Collider;
class ContactTracker;
class PhysicsWorld;

// How AddForce reads its vector.
enum class ForceMode {
    Force,          // newtons, spread over the next step
    Impulse,        // an instant change of momentum
    VelocityChange, // an instant change of velocity, whatever the mass
    Acceleration,   // metres per second squared over the next step, whatever the mass
};

// Locks along and about world axes.
enum class RigidbodyConstraints : unsigned {
    None = 0,
    FreezePositionX = 1u << 1,
    FreezePositionY = 1u << 2,
    FreezePositionZ = 1u << 3,
    FreezeRotationX = 1u << 4,
    FreezeRotationY = 1u << 5,
    FreezeRotationZ = 1u << 6,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
};

constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<unsigned>(a) & static_cast<unsigned>(b));
}
// True when every flag of `flags` is set in `value`.
constexpr bool HasAll(RigidbodyConstraints value, RigidbodyConstraints flags) {
    return (value & flags) == flags;
}
// The flag named like the enumerator ("FreezePositionZ"); false for an unknown name.
bool ParseConstraint(std::string_view name, RigidbodyConstraints& out);

class Rigidbody final : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    // Every property can be set at any time, right after AddComponent included; it counts from then on.
    float Mass() const { return _mass; }
    void SetMass(float mass);
    // Linear drag: each step the velocity is scaled by 1 - drag * dt (never below zero).
    float Drag() const { return _drag; }
    void SetDrag(float drag);
    // The same for the spin.
    float AngularDrag() const { return _angularDrag; }
    void SetAngularDrag(float drag);
    // Whether the world's gravity pulls this body.
    bool UseGravity() const { return _useGravity; }
    void SetUseGravity(bool use);
    // A kinematic body follows its transform and pushes dynamic bodies without being pushed.
    bool IsKinematic() const { return _isKinematic; }
    void SetIsKinematic(bool kinematic);
    // Axes along and about which the body may not move.
    RigidbodyConstraints Constraints() const { return _constraints; }
    void SetConstraints(RigidbodyConstraints constraints);

    // Metres per second in world axes.
    Vec3 Velocity() const;
    // Locked axes keep a zero velocity.
    void SetVelocity(Vec3 velocity);
    // Radians per second about the world axes.
    Vec3 AngularVelocity() const;
    void SetAngularVelocity(Vec3 velocity);
    // Pushes through the centre of mass; forces add up until the next step, the instant modes act at once.
    void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);

    // Pose of the body in the simulation, which the transform follows after every step.
    Vec3 Position() const;
    Quat Rotation() const;
    // A body at rest long enough sleeps until something touches it or a force wakes it.
    bool IsSleeping() const;
    // Wakes the body and, at the next step, everything resting with it.
    void WakeUp();

    void Read(FieldReader& reader) override;

protected:
    void OnAttached() override;
    void OnHierarchyActiveChanged(bool active) override;
    void OnTransformChanged() override;
    void OnDetached() override;
    // A body on its way out takes no more steps: a cube taken from the pool drops the body it was cut
    // with before the frame's physics would move it.
    void OnDestroyQueued() override;

private:
    friend class PhysicsWorld;
    friend class Collider;
    friend class ContactTracker;

    void Join();
    void Leave();
    // The colliders on this object keep note of whether it carries a rigid body.
    void TellCollidersBesideIt();
    void MarkDirty();
    // Brings the Bullet side in line with the component; PhysicsWorld calls it between steps.
    void Reconcile();
    void RebuildShape();
    void AddPart(Collider& part);
    void RemovePart(Collider& part);
    void ApplyMass();
    void ApplyDamping();
    void ApplyGravity();
    void ApplyConstraints();
    // Locked about x and y: the body then turns about z alone.
    bool TurnsAboutZOnly() const;
    // Poses the body for a node turned by `node`: a body that turns about z alone takes only the node's
    // turn about z, and keeps the rest in _shapeTurn.
    void SetTurn(Quat node);
    void ApplyKinematic();
    int Group() const;
    void PlaceAtNode();
    // True (and logged, once per body) when a value from outside is not a finite number: it is refused,
    // since one such number would spread through every body the body touches.
    bool Refused(bool finite, const char* what);
    // The parent last written under, so bodies that share one (the cut cubes of a picture) share the inverse.
    struct ParentCache {
        const Transform* parent = nullptr;
        Mat4 toLocal;
        Quat toLocalRotation;
    };
    void ReadBack(ParentCache& cache);

    float _mass = 1;
    float _drag = 0;
    float _angularDrag = 0.05f;
    bool _useGravity = true;
    bool _isKinematic = false;
    RigidbodyConstraints _constraints = RigidbodyConstraints::None;

    PhysicsWorld* _physics = nullptr;
    // Exists while the body takes part in physics.
    std::unique_ptr<btRigidBody> _body;
    std::shared_ptr<btCollisionShape> _shape;
    // Solid colliders that move with this body; _shapeParts is the list the current shape was built from, in
    // the order of its children.
    std::vector<Collider*> _parts;
    std::vector<Collider*> _shapeParts;
    size_t _listIndex = 0;
    bool _queued = false;
    bool _layoutDirty = true;
    bool _teleported = false;
    bool _wasAwake = true;
    // A body that turns about z alone collides as its shape squared up to the x-y plane, while its node
    // keeps the turn about x and y it had (a cube of the picture, turned a few degrees about y, goes on
    // showing that turn): node rotation = body rotation * _shapeTurn. Squared boxes take the fast planar
    // contact path and come to rest; tilted ones rock on their edges against the locked axes for ever.
    Quat _shapeTurn{};
    bool _reportedBadNumber = false;
    bool _squared = false;
    Vec3 _velocityBeforeStep{};
};

} // namespace engine
