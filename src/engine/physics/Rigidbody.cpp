/*
 * Keeps a Bullet body in step with a scene object. The setters store their value and pass it to
 * the body if there is one; Join creates the body from the stored values and Leave hands it to the
 * scene's removal queue. New parts and moves of the transform are only flagged and queued, and
 * Reconcile applies them to body and shape later. ReadBack goes the other way and writes a dynamic
 * body's pose into the transform. Throughout, the object's rotation equals the body's rotation
 * times _shapeTurn.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/FieldReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/BulletScene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/CollisionGroups.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/ShapeCache.h"
#include "engine/physics/UserTags.h"

#include <algorithm>
#include <array>
#include <btBulletDynamicsCommon.h>
#include <cmath>
#include <string>

namespace engine {
namespace {

// Bullet divides by the mass; a body never weighs less than this.
constexpr float MinimumMass = 1e-7f;

// Bullet scales velocity by (1 - d)^dt each step; this is the d that gives the usual 1 - drag * dt instead.
btScalar BulletDamping(float drag, float dt) {
    float keep = 1 - drag * dt;
    // Drag 60 with dt 0.02 gives -0.2, and pow of a negative base with a fractional exponent can
    // be NaN, so from here on the damping is total.
    if (keep <= 0) {
        return 1;
    }
    // With drag 1 and dt 0.02, keep is 0.98 and d is 1 - 0.98^50, about 0.636; Bullet then scales
    // by 0.364^0.02, which is 0.98 again.
    return static_cast<btScalar>(1 - std::pow(keep, 1 / dt));
}

// The turn about z alone that is nearest to `q`: what is left when the turns about x and y are taken out.
Quat SquaredToPlane(Quat q) {
    const float length = std::sqrt(q.w * q.w + q.z * q.z);
    // A half turn about x, for example, has both z and w at zero: no turn about z is nearest, and
    // the division below would fail.
    if (length < 1e-4f) {
        return Quat::Identity();
    }
    return {0, 0, q.z / length, q.w / length};
}

// The children of a compound shape are held here, so the compound keeps them alive as long as it lives.
struct CompoundHolder {
    // `false` builds no bounding tree over the children, and `count` only reserves room for them.
    explicit CompoundHolder(int count) : compound(false, count) {}
    btCompoundShape compound;
    std::vector<std::shared_ptr<btCollisionShape>> children;
};

struct NamedConstraint {
    const char* name;
    RigidbodyConstraints flag;
};
// The size has to match the list: with fewer entries than 10 the rest would hold a null name,
// which ParseConstraint would then compare.
constexpr std::array<NamedConstraint, 10> ConstraintNames{{
    {"None", RigidbodyConstraints::None},
    {"FreezePositionX", RigidbodyConstraints::FreezePositionX},
    {"FreezePositionY", RigidbodyConstraints::FreezePositionY},
    {"FreezePositionZ", RigidbodyConstraints::FreezePositionZ},
    {"FreezeRotationX", RigidbodyConstraints::FreezeRotationX},
    {"FreezeRotationY", RigidbodyConstraints::FreezeRotationY},
    {"FreezeRotationZ", RigidbodyConstraints::FreezeRotationZ},
    {"FreezePosition", RigidbodyConstraints::FreezePosition},
    {"FreezeRotation", RigidbodyConstraints::FreezeRotation},
    {"FreezeAll", RigidbodyConstraints::FreezeAll},
}};

} // namespace

// Matches the exact spelling, case included. On an unknown name `out` is not written, so read it
// only after a true result.
bool ParseConstraint(std::string_view name, RigidbodyConstraints& out) {
    for (const NamedConstraint& c : ConstraintNames) {
        if (name == c.name) {
            out = c.flag;
            return true;
        }
    }
    return false;
}

Rigidbody::Rigidbody() = default;
Rigidbody::~Rigidbody() = default;

// Returns true when the caller must drop the value. One flag serves every kind of value, so after
// a bad mass has been reported a bad drag on the same component is refused silently.
bool Rigidbody::Refused(bool finite, const char* what) {
    if (finite) {
        return false;
    }
    if (!_reportedBadNumber) {
        _reportedBadNumber = true;
        Log::Warning("Rigidbody on " + GetGameObject().Name() + ": " + what +
                     " that is not a finite number refused; the old value stays");
    }
    return true;
}

void Rigidbody::SetMass(float mass) {
    if (Refused(std::isfinite(mass), "a mass")) {
        return;
    }
    // Zero and negative masses become MinimumMass. NaN has to be refused before this, because
    // std::max(NaN, MinimumMass) returns NaN.
    _mass = std::max(mass, MinimumMass);
    if (_body) {
        ApplyMass();
    }
}

void Rigidbody::SetDrag(float drag) {
    if (Refused(std::isfinite(drag), "a drag")) {
        return;
    }
    _drag = std::max(drag, 0.0f);
    if (_body) {
        ApplyDamping();
    }
}

void Rigidbody::SetAngularDrag(float drag) {
    if (Refused(std::isfinite(drag), "an angular drag")) {
        return;
    }
    _angularDrag = std::max(drag, 0.0f);
    if (_body) {
        ApplyDamping();
    }
}

void Rigidbody::SetUseGravity(bool use) {
    _useGravity = use;
    if (_body) {
        ApplyGravity();
    }
}

void Rigidbody::SetIsKinematic(bool kinematic) {
    // Setting the same value again must do nothing, since ApplyKinematic would wake a sleeping
    // body and restart its sleep timer.
    if (_isKinematic == kinematic) {
        return;
    }
    _isKinematic = kinematic;
    if (_body) {
        ApplyKinematic();
        // The collision group and mask depend on this setting, and Reconcile is what passes them
        // to the scene.
        MarkDirty();
    }
}

void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
    _constraints = constraints;
    if (_body) {
        ApplyConstraints();
    }
}

Vec3 Rigidbody::Velocity() const {
    return _body ? FromBullet(_body->getLinearVelocity()) : Vec3{};
}

void Rigidbody::SetVelocity(Vec3 velocity) {
    // Without a body, or on a kinematic one, the value is dropped rather than kept for later, and
    // no warning is given.
    if (!_body || _isKinematic || Refused(IsFinite(velocity), "a velocity")) {
        return;
    }
    // Bullet's axis locks act on impulses only; a velocity set by hand must respect them too.
    _body->setLinearVelocity(ToBullet(velocity) * _body->getLinearFactor());
    // Zero does not wake the body, so code that keeps stopping a sleeping body lets it sleep.
    if (velocity != Vec3{}) {
        _body->activate();
    }
}

Vec3 Rigidbody::AngularVelocity() const {
    return _body ? FromBullet(_body->getAngularVelocity()) : Vec3{};
}

void Rigidbody::SetAngularVelocity(Vec3 velocity) {
    if (!_body || _isKinematic || Refused(IsFinite(velocity), "an angular velocity")) {
        return;
    }
    _body->setAngularVelocity(ToBullet(velocity) * _body->getAngularFactor());
    if (velocity != Vec3{}) {
        _body->activate();
    }
}

void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
    if (!_body || _isKinematic || force == Vec3{} || Refused(IsFinite(force), "a force or impulse")) {
        return;
    }
    btVector3 f = ToBullet(force);
    switch (mode) {
    case ForceMode::Force:
        _body->applyCentralForce(f);
        break;
    case ForceMode::Acceleration:
        // Bullet divides the force by the mass, so multiplying first cancels it: acceleration 3 on
        // mass 2 is force 6, and 6 / 2 is 3 again.
        _body->applyCentralForce(f * _mass);
        break;
    case ForceMode::Impulse:
        _body->applyCentralImpulse(f);
        break;
    case ForceMode::VelocityChange:
        // Bullet's force and impulse calls apply the axis locks themselves; this direct write to
        // the velocity has to do it here.
        _body->setLinearVelocity(_body->getLinearVelocity() + f * _body->getLinearFactor());
        break;
    }
    _body->activate();
}

// Reads the body, not the transform, so a transform moved by hand shows here only once Reconcile
// has placed the body.
Vec3 Rigidbody::Position() const {
    return _body ? FromBullet(_body->getWorldTransform().getOrigin()) : GetTransform().Position();
}

Quat Rigidbody::Rotation() const {
    // _shapeTurn puts back the tilt that SetTurn kept out of the body's own rotation.
    return _body ? FromBullet(_body->getWorldTransform().getRotation()) * _shapeTurn
                 : GetTransform().Rotation();
}

bool Rigidbody::IsSleeping() const {
    return _body && !_body->isActive();
}

void Rigidbody::WakeUp() {
    if (_body && !_isKinematic) {
        _body->activate(true);
    }
}

// Every value passes through its setter, so loaded data gets the same clamping and finite checks
// as a call from code and reaches a body that already exists.
void Rigidbody::Read(FieldReader& reader) {
    float mass = _mass;
    reader.Read("mass", mass);
    SetMass(mass);
    float drag = _drag;
    reader.Read("drag", drag);
    SetDrag(drag);
    float angularDrag = _angularDrag;
    reader.Read("angularDrag", angularDrag);
    SetAngularDrag(angularDrag);
    bool useGravity = _useGravity;
    reader.Read("useGravity", useGravity);
    SetUseGravity(useGravity);
    bool kinematic = _isKinematic;
    reader.Read("isKinematic", kinematic);
    SetIsKinematic(kinematic);
    // A list that is present replaces the whole set, so an empty one clears all locks. Unknown
    // names are reported and skipped while the others still count.
    if (reader.Has("constraints")) {
        std::vector<std::string> names;
        reader.Read("constraints", names);
        RigidbodyConstraints constraints = RigidbodyConstraints::None;
        for (const std::string& name : names) {
            RigidbodyConstraints flag;
            if (ParseConstraint(name, flag)) {
                constraints = constraints | flag;
            } else {
                Log::Warning(reader.Context().Source() + ": Rigidbody: unknown constraint " + name);
            }
        }
        SetConstraints(constraints);
    }
}

void Rigidbody::OnAttached() {
    _physics = &GetGameObject().GetWorld().System<PhysicsWorld>();
    ListenToTransform();
    TellCollidersBesideIt();
}

void Rigidbody::OnHierarchyActiveChanged(bool active) {
    active ? Join() : Leave();
}

// Only flags the move, so several moves before the next Reconcile place the body once.
void Rigidbody::OnTransformChanged() {
    if (_body) {
        _teleported = true;
        MarkDirty();
    }
}

void Rigidbody::OnDetached() {
    Leave();
    TellCollidersBesideIt();
}

void Rigidbody::TellCollidersBesideIt() {
    for (Collider* c : GetGameObject().GetComponents<Collider>()) {
        c->RecheckBodyBesideIt();
    }
}

void Rigidbody::OnDestroyQueued() {
    Leave();
}

void Rigidbody::Join() {
    // An object waiting to be destroyed has already given up its body in OnDestroyQueued and must
    // not get a new one.
    if (_body || IsDestroying()) {
        return;
    }
    // A body that comes back (an object handed out by a pool) starts at rest, like a new one.
    btRigidBody::btRigidBodyConstructionInfo info(_mass, nullptr, nullptr);
    _body = std::make_unique<btRigidBody>(info);
    _body->setUserPointer(this);
    // The index tells which type the user pointer has, so the two must change together, as they do
    // in RebuildShape.
    _body->setUserIndex(user_tags::CompoundBody);
    // No gyroscopic torque, as in the usual engines: it costs time in every step and a cube has none anyway.
    _body->setFlags(_body->getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
    ApplyKinematic();
    ApplyDamping();
    ApplyGravity();
    ApplyConstraints();
    // Comes after ApplyConstraints, which may set a turn from the new body's own pose; the
    // transform's rotation has to win.
    PlaceAtNode();
    // PlaceAtNode leaves this pose alone for a kinematic body; without this line Bullet would take
    // the way from the origin to here as its speed.
    _body->setInterpolationWorldTransform(_body->getWorldTransform());
    _wasAwake = true;
    // The body was created without a shape, and this makes the first Reconcile build one.
    _layoutDirty = true;
    _teleported = false;
    _physics->AddBody(*this);
}

void Rigidbody::Leave() {
    if (!_body) {
        return;
    }
    // The colliders that moved with this body find their new place before the next step: still, or part of a
    // body further up.
    std::vector<Collider*> parts;
    // Emptying _parts first means the loop walks a list that no call made from it can change.
    parts.swap(_parts);
    _shapeParts.clear();
    for (Collider* part : parts) {
        part->_role = Collider::Role::None;
        part->_owner = nullptr;
        _physics->RebindSerial(part->_serial);
        part->MarkDirty();
    }
    _physics->RemoveBody(*this);
    // The reference is taken before the call because arguments are evaluated in no fixed order,
    // and *_body must not be read after the pointer has been moved from.
    btRigidBody& body = *_body;
    _physics->Scene().QueueRemove(body, std::move(_body), std::move(_shape));
}

void Rigidbody::MarkDirty() {
    if (_body && !_queued) {
        _queued = true;
        _physics->Queue(*this);
    }
}

void Rigidbody::AddPart(Collider& part) {
    _parts.push_back(&part);
    _layoutDirty = true;
    MarkDirty();
}

void Rigidbody::RemovePart(Collider& part) {
    std::erase(_parts, &part);
    _layoutDirty = true;
    MarkDirty();
}

void Rigidbody::Reconcile() {
    // The body may have left between being queued and this call.
    if (!_body) {
        return;
    }
    if (_layoutDirty) {
        _layoutDirty = false;
        RebuildShape();
    }
    BulletScene& scene = _physics->Scene();
    if (_teleported) {
        _teleported = false;
        PlaceAtNode();
        WakeUp();
        scene.QueueMoved(*_body);
    }
    scene.QueueAdd(*_body, Group(),
                   _isKinematic ? collision_groups::KinematicMask : collision_groups::DynamicMask);
}

void Rigidbody::RebuildShape() {
    std::shared_ptr<btCollisionShape> shape;
    // A body that borrows its collider's shape has no place for an offset, so the collider must be
    // on the same object with its center at zero.
    bool single = _parts.size() == 1 && _parts[0]->IsOnObjectOf(*this) && _parts[0]->Center() == Vec3{};
    if (_parts.empty()) {
        shape = _physics->Shapes().Empty();
    } else if (single) {
        // The common case, a cube: the body uses its collider's shape as it is.
        shape = _parts[0]->_shape;
    } else {
        auto holder = std::make_shared<CompoundHolder>(static_cast<int>(_parts.size()));
        const Transform& t = GetTransform();
        Vec3 origin = t.Position();
        // The object's rotation is body * _shapeTurn, so undoing _shapeTurn on the right gives the
        // body's rotation, and the inverse of that takes world directions into the body's frame.
        Quat toBody = (t.Rotation() * _shapeTurn.Inverse()).Inverse();
        for (Collider* part : _parts) {
            const Transform& pt = part->GetTransform();
            // For an unturned body at x = 5 and a collider center at x = 7 in the world, the child
            // sits at x = 2.
            Vec3 center = toBody * (pt.LocalToWorld().MultiplyPoint(part->Center()) - origin);
            Quat rotation = (toBody * pt.Rotation()).Normalized();
            holder->compound.addChildShape(ToBullet(center, rotation), part->_shape.get());
            // Bullet's compound stores plain pointers, so this copy is what keeps the child's
            // shape alive.
            holder->children.push_back(part->_shape);
        }
        // Points at the compound but shares ownership of the whole holder, so the children go only
        // when the last user of the shape does.
        shape = std::shared_ptr<btCollisionShape>(holder, &holder->compound);
    }
    // Comparing the shape alone is not enough: another collider may bring the very same shape, and
    // the user pointer must still move to it. A compound is built new each time, so it never
    // matches.
    if (shape == _shape && _shapeParts == _parts) {
        return;
    }
    // Bullet may still refer to the old shape, so it is held here and passed on with QueueReshaped
    // if the body is already in the broadphase.
    std::shared_ptr<btCollisionShape> old = std::move(_shape);
    _shape = std::move(shape);
    _shapeParts = _parts;
    _body->setCollisionShape(_shape.get());
    if (single) {
        _body->setUserPointer(_parts[0]);
        _body->setUserIndex(user_tags::Collider);
    } else {
        _body->setUserPointer(this);
        _body->setUserIndex(user_tags::CompoundBody);
    }
    // The inertia is computed from the shape, so it has to follow every change of shape.
    ApplyMass();
    if (_body->getBroadphaseHandle()) {
        _physics->Scene().QueueReshaped(*_body, std::move(old));
        _physics->Scene().QueueMoved(*_body);
        WakeUp();
    }
}

void Rigidbody::ApplyMass() {
    btVector3 inertia(0, 0, 0);
    if (_isKinematic) {
        // Bullet turns mass 0 into an inverse mass of 0, so no force or contact can push a
        // kinematic body.
        _body->setMassProps(0, inertia);
    } else {
        if (_shape) {
            _shape->calculateLocalInertia(_mass, inertia);
        } else {
            // Until the colliders are known: a unit cube's.
            inertia.setValue(_mass / 6, _mass / 6, _mass / 6);
        }
        _body->setMassProps(_mass, inertia);
    }
    _body->updateInertiaTensor();
    // setMassProps marks a massless body static; a rigid body is dynamic or kinematic, never static.
    int flags = _body->getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    _body->setCollisionFlags(_isKinematic ? flags | btCollisionObject::CF_KINEMATIC_OBJECT : flags);
}

void Rigidbody::ApplyKinematic() {
    ApplyMass();
    if (_isKinematic) {
        _body->setLinearVelocity(btVector3(0, 0, 0));
        _body->setAngularVelocity(btVector3(0, 0, 0));
        _body->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        // Forced, because Bullet's ordinary setActivationState does not replace
        // DISABLE_DEACTIVATION, which a body that was kinematic still has.
        _body->forceActivationState(ACTIVE_TAG);
        _body->setDeactivationTime(0);
    }
}

void Rigidbody::ApplyDamping() {
    // The damping values hold for this step length only and have to be computed again if it
    // changes.
    float dt = _physics->StepLength();
    _body->setDamping(BulletDamping(_drag, dt), BulletDamping(_angularDrag, dt));
}

void Rigidbody::ApplyGravity() {
    int flags = _body->getFlags();
    if (_useGravity) {
        _body->setFlags(flags & ~BT_DISABLE_WORLD_GRAVITY);
        _body->setGravity(ToBullet(_physics->Gravity()));
    } else {
        _body->setFlags(flags | BT_DISABLE_WORLD_GRAVITY);
        // The flag only stops the world from handing its gravity to the body when it is added;
        // gravity set earlier stays until it is zeroed here.
        _body->setGravity(btVector3(0, 0, 0));
    }
}

void Rigidbody::ApplyConstraints() {
    auto free = [this](RigidbodyConstraints flag) -> btScalar { return HasAll(_constraints, flag) ? 0 : 1; };
    btVector3 linear(free(RigidbodyConstraints::FreezePositionX), free(RigidbodyConstraints::FreezePositionY),
                     free(RigidbodyConstraints::FreezePositionZ));
    btVector3 angular(free(RigidbodyConstraints::FreezeRotationX),
                      free(RigidbodyConstraints::FreezeRotationY),
                      free(RigidbodyConstraints::FreezeRotationZ));
    _body->setLinearFactor(linear);
    _body->setAngularFactor(angular);
    // The factors act on later impulses only, so speed already on a locked axis is removed here:
    // (3, 4, 0) with x frozen becomes (0, 4, 0).
    _body->setLinearVelocity(_body->getLinearVelocity() * linear);
    _body->setAngularVelocity(_body->getAngularVelocity() * angular);
    if (TurnsAboutZOnly() != _squared) {
        // Rotation() still uses the old _shapeTurn, and SetTurn splits the result anew, so the
        // object's rotation stays as it was.
        SetTurn(Rotation());
        _body->setInterpolationWorldTransform(_body->getWorldTransform());
        if (_body->getBroadphaseHandle()) {
            // A compound's children are placed in the body's frame, which has just turned.
            _layoutDirty = true;
            MarkDirty();
            _physics->Scene().QueueMoved(*_body);
        }
    }
}

bool Rigidbody::TurnsAboutZOnly() const {
    return HasAll(_constraints,
                  RigidbodyConstraints::FreezeRotationX | RigidbodyConstraints::FreezeRotationY);
}

// Splits a rotation into the body's part and _shapeTurn. With both locks on, an object tilted 30
// degrees about x gets an unturned body and the whole tilt goes to _shapeTurn; without them the
// body takes everything.
void Rigidbody::SetTurn(Quat node) {
    _squared = TurnsAboutZOnly();
    const Quat body = _squared ? SquaredToPlane(node) : node;
    _shapeTurn = _squared ? (body.Inverse() * node).Normalized() : Quat::Identity();
    btTransform pose = _body->getWorldTransform();
    pose.setRotation(ToBullet(body));
    _body->setWorldTransform(pose);
}

int Rigidbody::Group() const {
    return _isKinematic ? collision_groups::Kinematic : collision_groups::Dynamic;
}

void Rigidbody::PlaceAtNode() {
    const Transform& t = GetTransform();
    // A refused pose leaves the body where it was, with its old turn.
    if (Refused(IsFinite(t.Position(), t.Rotation()), "a position")) {
        return;
    }
    btTransform pose = _body->getWorldTransform();
    pose.setOrigin(ToBullet(t.Position()));
    _body->setWorldTransform(pose);
    SetTurn(t.Rotation());
    // A kinematic body keeps its previous pose here, so Bullet sees how fast it moved.
    if (!_isKinematic) {
        _body->setInterpolationWorldTransform(_body->getWorldTransform());
    }
}

void Rigidbody::ReadBack(ParentCache& cache) {
    // A kinematic body follows its transform, so there is nothing to copy back.
    if (_isKinematic) {
        return;
    }
    bool awake = _body->isActive();
    // A body that fell asleep in this step still moved in it.
    if (awake || _wasAwake) {
        const btTransform& pose = _body->getWorldTransform();
        Vec3 position = FromBullet(pose.getOrigin());
        Quat rotation = FromBullet(pose.getRotation()) * _shapeTurn;
        Transform& t = GetTransform();
        const Transform* parent = t.Parent();
        if (parent == &GetGameObject().GetWorld().Root()) {
            // If this write reached OnTransformChanged, the body would count as teleported and be
            // woken by the next Reconcile.
            t.SetLocalPoseUnheard(position, rotation, t.LocalScale());
        } else {
            // Inverting the parent's pose is done once for a run of bodies under the same parent,
            // so bodies grouped by parent cost less.
            if (cache.parent != parent) {
                cache.parent = parent;
                cache.toLocal = parent->WorldToLocal();
                cache.toLocalRotation = parent->Rotation().Inverse();
            }
            t.SetLocalPoseUnheard(cache.toLocal.MultiplyPoint(position),
                                  (cache.toLocalRotation * rotation).Normalized(), t.LocalScale());
        }
        if (t.ChildCount() > 0) {
            // Its children just moved, and one of them may be the next body's parent.
            cache.parent = nullptr;
        }
    }
    // Gives a body one more copy after it falls asleep; from then on it is skipped until it wakes.
    _wasAwake = awake;
}

} // namespace engine
