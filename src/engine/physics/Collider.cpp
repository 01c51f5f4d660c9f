/*
 * Keeps the Bullet side in line with the component by deferring the work: a change of shape,
 * centre, solidity, trigger state or transform sets flags and queues the collider, and Reconcile
 * later settles them together. A nonzero serial means the collider takes part in physics; without
 * one, changes queue nothing, since Join queues it anyway. Reconcile picks a role, tears down what
 * no longer fits, refreshes the shape, then makes or moves the object. Still colliders and
 * triggers own a Bullet object, while a body's part is handed to its Rigidbody.
 */
#include "engine/physics/Collider.h"

#include "engine/core/FieldReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/BulletScene.h"
#include "engine/physics/CollisionGroups.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/ShapeCache.h"
#include "engine/physics/UserTags.h"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>

namespace engine {

Collider::Collider() = default;
Collider::~Collider() = default;

void Collider::SetIsTrigger(bool trigger) {
    if (_isTrigger != trigger) {
        _isTrigger = trigger;
        MarkDirty();
    }
}

void Collider::SetCenter(Vec3 center) {
    if (_center != center) {
        _center = center;
        // The offset lives in the object's position, not in the shape, so the shape is kept.
        _poseDirty = true;
        MarkDirty();
    }
}

// Asks the hierarchy rather than _owner, which is only brought up to date by Reconcile.
Rigidbody* Collider::AttachedRigidbody() const {
    return GetGameObject().GetComponentInParent<Rigidbody>();
}

void Collider::Read(FieldReader& reader) {
    bool trigger = _isTrigger;
    reader.Read("isTrigger", trigger);
    SetIsTrigger(trigger);
    Vec3 center = _center;
    reader.Read("center", center);
    SetCenter(center);
    bool solid = _solidWhenStill;
    reader.Read("solidWhenStill", solid);
    SetSolidWhenStill(solid);
    float friction = _friction;
    reader.Read("friction", friction);
    SetFriction(friction);
}

// Takes effect at once on an existing object, with no flush; an object made later gets the value
// in MakeObject. Negative values become 0.
void Collider::SetFriction(float friction) {
    _friction = friction < 0 ? 0 : friction;
    if (_object) {
        _object->setFriction(_friction);
    }
}

void Collider::SetSolidWhenStill(bool solid) {
    if (solid == _solidWhenStill) {
        return;
    }
    _solidWhenStill = solid;
    MarkDirty();
}

void Collider::ShapeChanged() {
    _shapeDirty = true;
    MarkDirty();
}

void Collider::OnAttached() {
    _physics = &GetGameObject().GetWorld().System<PhysicsWorld>();
    RecheckBodyBesideIt();
    ListenToTransform();
}

void Collider::OnHierarchyActiveChanged(bool active) {
    active ? Join() : Leave();
}

void Collider::OnTransformChanged() {
    // Moves made outside physics need no record, because Join marks the pose stale itself.
    if (_serial) {
        _poseDirty = true;
        MarkDirty();
    }
}

void Collider::OnDetached() {
    Leave();
    // The component goes now, and its Bullet object with it.
    TearDown();
}

void Collider::Join() {
    if (_serial) {
        return;
    }
    _serial = _physics->JoinSerial();
    _poseDirty = true;
    MarkDirty();
}

// Ends the collider's part in physics. Body parts and triggers are torn down at once; a still one
// is parked and queued, and Reconcile then either revives it or, finding the serial still zero,
// tears it down.
void Collider::Leave() {
    if (!_serial) {
        return;
    }
    // The serial must be handed over before it is cleared. Clearing it also makes the TearDown
    // below skip the rebind, which is only for colliders that stay in physics.
    _physics->LeaveSerial(_serial);
    _serial = 0;
    if (_role == Role::Parked) {
        // Parked by an earlier leave and back before any flush (two rebuilds in frames with no physics
        // step): it stays parked rather than losing its Bullet object.
        Queue();
        return;
    }
    if (_role != Role::Static) {
        TearDown();
        return;
    }
    _role = Role::Parked;
    // Counted out here, so TearDown does not lower the count again for a parked collider.
    --_physics->_staticColliders;
    Queue();
}

void Collider::MarkDirty() {
    if (_serial) {
        Queue();
    }
}

void Collider::Queue() {
    // The flag keeps a collider from being queued twice however many changes arrive before it is
    // reconciled.
    if (!_queued) {
        _queued = true;
        _physics->Queue(*this);
    }
}

Rigidbody* Collider::SimulatedBodyOn(const GameObject& object) {
    Rigidbody* body = object.GetComponent<Rigidbody>();
    // A Rigidbody component without its Bullet body is not in the simulation and cannot own
    // colliders.
    return body && body->_body ? body : nullptr;
}

Rigidbody* Collider::SimulatedBodyBesideIt() const {
    return _bodyBesideIt ? SimulatedBodyOn(GetGameObject()) : nullptr;
}

void Collider::RecheckBodyBesideIt() {
    // One on its way out is left out: it never takes part in physics again.
    _bodyBesideIt = GetGameObject().GetComponent<Rigidbody>() != nullptr;
}

// Refills `facts` only when the parent differs from the last one asked about, so they hold only
// while nothing above that parent changes. The walk stops at the nearest simulated body. A
// collider with no parent matches fresh facts: no owner and a scale of one.
const Collider::ParentFacts& Collider::FactsAbove(ParentFacts& facts) const {
    const Transform* parent = GetTransform().Parent();
    if (parent == facts.parent) {
        return facts;
    }
    facts = {};
    facts.parent = parent;
    for (const Transform* t = parent; t && !facts.owner; t = t->Parent()) {
        facts.owner = SimulatedBodyOn(t->GetGameObject());
    }
    if (parent) {
        facts.rotation = parent->Rotation();
        facts.scale = parent->LossyScale();
    }
    return facts;
}

bool Collider::IsOnObjectOf(const Rigidbody& body) const {
    return &body.GetGameObject() == &GetGameObject();
}

bool Collider::PlaceObject() {
    return PlaceObject(GetTransform().Rotation());
}

bool Collider::PlaceObject(Quat rotation) {
    const Mat4& toWorld = GetTransform().LocalToWorld();
    // Most shapes sit at their node (every cube of a picture): the node's own position is the answer.
    const Vec3 at = _center == Vec3{} ? toWorld.Translation() : toWorld.MultiplyPoint(_center);
    if (!IsFinite(at, rotation)) {
        if (!_reportedBadNumber) {
            _reportedBadNumber = true;
            Log::Warning("Collider on " + GetGameObject().Name() +
                         ": a position that is not a finite number refused; the old one stays");
        }
        return false;
    }
    _object->setWorldTransform(ToBullet(at, rotation));
    return true;
}

// True only when the collider ends up with a different shape object. MakeShape may hand back the
// one already in use, and then nothing is queued.
bool Collider::RefreshShape(Vec3 scale) {
    if (_shape && !_shapeDirty && scale == _shapeScale) {
        return false;
    }
    std::shared_ptr<btCollisionShape> shape = MakeShape(_physics->Shapes(), scale);
    _shapeDirty = false;
    _shapeScale = scale;
    if (shape == _shape) {
        return false;
    }
    std::shared_ptr<btCollisionShape> old = std::move(_shape);
    _shape = std::move(shape);
    // The old shape goes along with the request because contact algorithms made for it last until
    // the flush. A body part has no object here; Reconcile uses the result to mark its body's
    // layout stale instead.
    if (old && _object) {
        _object->setCollisionShape(_shape.get());
        _physics->Scene().QueueReshaped(*_object, std::move(old));
        _physics->Scene().QueueMoved(*_object);
    }
    return true;
}

void Collider::MakeObject(bool trigger, Quat rotation) {
    std::unique_ptr<btCollisionObject> object;
    if (trigger) {
        object = std::make_unique<btGhostObject>();
        object->setCollisionFlags(object->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    } else {
        object = std::make_unique<btCollisionObject>();
        // Still objects sleep for good: Bullet then skips them when it refreshes bounds and when it pairs
        // sleeping bodies with what they rest on.
        object->setActivationState(ISLAND_SLEEPING);
    }
    object->setCollisionShape(_shape.get());
    object->setUserPointer(this);
    object->setUserIndex(user_tags::Collider);
    object->setFriction(_friction);
    _object = std::move(object);
    // Placed before it is queued or listed, so it enters the world at its own pose.
    PlaceObject(rotation);
    if (trigger) {
        _role = Role::Trigger;
        _physics->AddTrigger(*this);
    } else {
        _role = Role::Static;
        // Remembers which mask the object was added with, so Reconcile can tell when solidity has
        // changed since.
        _solidBuilt = _solidWhenStill;
        _physics->Scene().QueueAdd(*_object, collision_groups::Static,
                                   _solidWhenStill ? collision_groups::StaticMask
                                                   : collision_groups::BodyTrigger);
        ++_physics->_staticColliders;
    }
}

// Undoes whatever the current role set up and leaves the role None. The shape is kept, so a new
// object can reuse it if scale and size have not changed.
void Collider::TearDown() {
    if (_serial && _role != Role::None) {
        _physics->RebindSerial(_serial);
    }
    switch (_role) {
    case Role::Static:
    case Role::Parked:
    case Role::Trigger: {
        if (_role == Role::Trigger) {
            _physics->RemoveTrigger(*this);
        } else if (_role == Role::Static) {
            --_physics->_staticColliders;
        }
        // The reference is taken first: function arguments have no fixed order of evaluation, so
        // _object could already be empty if read in the same call.
        btCollisionObject& object = *_object;
        _physics->Scene().QueueRemove(object, std::move(_object), _shape);
        break;
    }
    case Role::BodyPart:
        _owner->RemovePart(*this);
        break;
    case Role::None:
        break;
    }
    _role = Role::None;
    _owner = nullptr;
}

void Collider::Reconcile(ParentFacts& facts) {
    if (!_serial) {
        // Left and did not come back.
        TearDown();
        return;
    }
    // Back before the flush: the parked object is taken up again as Static and counted again, so
    // the checks below treat it like any still collider. Join has already marked its pose stale.
    if (_role == Role::Parked) {
        _role = Role::Static;
        ++_physics->_staticColliders;
    }
    if (_object) {
        // A moved still object's broadphase entry is read once its new pose is known; asked for now, it
        // arrives while the pose is worked out instead of after.
        __builtin_prefetch(_object->getBroadphaseHandle());
    }
    const Transform& t = GetTransform();
    const ParentFacts& above = FactsAbove(facts);
    // A body on the collider's own object wins over one higher up.
    Rigidbody* owner = SimulatedBodyBesideIt();
    if (!owner) {
        owner = above.owner;
    }
    const Quat rotation = above.rotation * t.LocalRotation();
    Role role = _isTrigger ? Role::Trigger : (owner ? Role::BodyPart : Role::Static);
    // The broadphase filter is fixed when the object is added, so a change of solidity makes it again.
    bool solidityChanged = _role == Role::Static && _solidBuilt != _solidWhenStill;
    // A cube that gains a body above it goes from Static to BodyPart, so its still object must go
    // first. A trigger that only changes its carrier keeps its object.
    if (role != _role || (role == Role::BodyPart && owner != _owner) || solidityChanged) {
        TearDown();
    }
    // Comes after the teardown, so no reshape is queued for an object that is on its way out.
    bool reshaped = RefreshShape(t.LocalScale().Scaled(above.scale));
    switch (role) {
    case Role::Static:
        if (!_object) {
            MakeObject(false, rotation);
        } else if (_poseDirty && PlaceObject(rotation)) {
            _physics->Scene().MoveStillOrQueue(*_object);
        }
        break;
    case Role::Trigger:
        if (!_object) {
            MakeObject(true, rotation);
        }
        _owner = owner;
        // Queued every time, since the carrier may have come or gone; for an object already in the
        // world this only changes its group and mask.
        _physics->Scene().QueueAdd(
            *_object, owner ? collision_groups::BodyTrigger : collision_groups::StaticTrigger,
            owner ? collision_groups::BodyTriggerMask : collision_groups::StaticTriggerMask);
        break;
    case Role::BodyPart:
        if (_role != Role::BodyPart) {
            _role = Role::BodyPart;
            _owner = owner;
            owner->AddPart(*this);
        } else if (reshaped || _poseDirty) {
            // The part's shape or place within the body changed, so the body has to lay out its
            // parts again.
            owner->_layoutDirty = true;
            owner->MarkDirty();
        }
        break;
    case Role::None:
    case Role::Parked:
        break;
    }
    // Cleared even if PlaceObject refused the pose: it is not tried again until something marks
    // the pose stale.
    _poseDirty = false;
}

} // namespace engine
