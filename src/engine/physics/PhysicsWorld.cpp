/*
 * Runs a world's physics by driving a Bullet scene from lists of bodies, triggers and constant
 * forces that the components add themselves to. Changes to colliders and bodies are not applied at
 * once: they wait as handles in two queues until Flush reconciles them, which both FixedStep and
 * OverlapSphere do first. A step then applies forces, marks what may move, lets Bullet step,
 * copies poses back and finally reports contacts. The step counter ties the marks made before a
 * step to the contacts collected after it.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/StdCompat.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/BulletScene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ConstantForce.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/ShapeCache.h"

#include <algorithm>
#include <chrono>

namespace engine {

// The step length starts at the world's fixed delta time, so a first step of that same length
// skips the damping loop in FixedStep.
PhysicsWorld::PhysicsWorld(World& world)
    : _dt(world.GetTime().fixedDeltaTime), _shapes(std::make_unique<ShapeCache>()),
      _scene(std::make_unique<BulletScene>()), _contacts(std::make_unique<ContactTracker>()) {
    _scene->Dynamics().setGravity(ToBullet(_gravity));
}

// Defined here because the unique_ptr members need complete types to be destroyed, and the header
// only forward-declares them.
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::SetGravity(Vec3 gravity) {
    _gravity = gravity;
    _scene->Dynamics().setGravity(ToBullet(gravity));
    // Bullet tells only awake bodies; sleeping ones must fall the new way once they wake.
    for (Rigidbody* body : _bodies) {
        body->ApplyGravity();
    }
}

int PhysicsWorld::SolverIterations() const {
    return _scene->Dynamics().getSolverInfo().m_numIterations;
}

// Zero and negative counts become 1, so the solver makes at least one pass.
void PhysicsWorld::SetSolverIterations(int iterations) {
    _scene->Dynamics().getSolverInfo().m_numIterations = std::max(iterations, 1);
}

// Serials count up from 1 and are not handed out twice, so contacts recorded under an old serial
// can't be taken for a newcomer's.
uint64_t PhysicsWorld::JoinSerial() {
    return _nextSerial++;
}

void PhysicsWorld::LeaveSerial(uint64_t serial) {
    _contacts->Forget(serial);
}

void PhysicsWorld::RebindSerial(uint64_t serial) {
    _contacts->Rebind(serial);
}

// The queue holds a handle, not a pointer, because the collider may be gone by the time Flush
// resolves it; Flush skips handles that give null.
void PhysicsWorld::Queue(Collider& collider) {
    _dirtyColliders.emplace_back(&collider);
}

void PhysicsWorld::Queue(Rigidbody& body) {
    _dirtyBodies.emplace_back(&body);
}

// The body remembers its place in the list, which lets RemoveBody find it without a search.
void PhysicsWorld::AddBody(Rigidbody& body) {
    body._listIndex = _bodies.size();
    _bodies.push_back(&body);
    body.MarkDirty();
    // Colliders below may now belong to this body.
    for (Collider* c : body.GetGameObject().GetComponentsInChildren<Collider>()) {
        c->MarkDirty();
    }
}

// Fills the hole with the last body instead of shifting the rest: removing B from A, B, C, D
// leaves A, D, C, with D's index now 1. This changes the list order, and so the order in which
// StateDigest hashes.
void PhysicsWorld::RemoveBody(Rigidbody& body) {
    size_t index = body._listIndex;
    _bodies[index] = _bodies.back();
    _bodies[index]->_listIndex = index;
    _bodies.pop_back();
    for (Collider* trigger : _triggers) {
        // A trigger must not keep a pointer to a body that has left; marking it dirty makes the
        // next Flush reconcile it again.
        if (trigger->_owner == &body) {
            trigger->_owner = nullptr;
            trigger->MarkDirty();
        }
    }
}

void PhysicsWorld::AddTrigger(Collider& trigger) {
    _triggers.push_back(&trigger);
}

void PhysicsWorld::RemoveTrigger(Collider& trigger) {
    std::erase(_triggers, &trigger);
}

void PhysicsWorld::SetConstantForceListed(ConstantForce& force, bool listed) {
    if (force._listed == listed) {
        return;
    }
    force._listed = listed;
    if (listed) {
        _constantForces.push_back(&force);
    } else {
        std::erase(_constantForces, &force);
    }
}

void PhysicsWorld::Flush() {
    // Colliders first: they settle which body they belong to, then the bodies build their shapes from them.
    while (!_dirtyColliders.empty() || !_dirtyBodies.empty()) {
        std::vector<Handle<Collider>> colliders;
        colliders.swap(_dirtyColliders);
        Collider::ParentFacts facts;
        for (const Handle<Collider>& h : colliders) {
            if (Collider* c = h.Get()) {
                // Cleared before Reconcile, so that a flag set again during it is not wiped
                // afterwards.
                c->_queued = false;
                c->Reconcile(facts);
            }
        }
        // A picture rebuild queues thousands of colliders a frame; the list keeps its room for the next.
        colliders.clear();
        // Swapped back only if nothing was queued meanwhile; otherwise the new entries would end
        // up in the local list and be lost.
        if (_dirtyColliders.empty()) {
            _dirtyColliders.swap(colliders);
        }
        std::vector<Handle<Rigidbody>> bodies;
        bodies.swap(_dirtyBodies);
        for (const Handle<Rigidbody>& h : bodies) {
            if (Rigidbody* b = h.Get()) {
                b->_queued = false;
                b->Reconcile();
            }
        }
    }
    _scene->Flush();
}

void PhysicsWorld::ApplyConstantForces() {
    for (ConstantForce* force : _constantForces) {
        Rigidbody* body = force->GetComponent<Rigidbody>();
        if (!body) {
            continue;
        }
        // RelativeForce is turned from the object's axes into the world's: with a quarter turn
        // about z, (1, 0, 0) pushes along (0, 1, 0).
        Vec3 f = force->Force + force->GetTransform().Rotation() * force->RelativeForce;
        body->AddForce(f, ForceMode::Force);
    }
}

void PhysicsWorld::FollowTriggers() {
    for (Collider* trigger : _triggers) {
        trigger->PlaceObject();
    }
}

// The poses go back without a word to the transforms' listeners: they are the physics' own components,
// and a move that the physics made itself is no teleport.
void PhysicsWorld::ReadBack() {
    Rigidbody::ParentCache cache;
    for (Rigidbody* body : _bodies) {
        body->ReadBack(cache);
    }
}

void PhysicsWorld::FixedStep(float dt) {
    if (dt <= 0) {
        return;
    }
    const auto start = std::chrono::steady_clock::now();
    if (dt != _dt) {
        _dt = dt;
        for (Rigidbody* body : _bodies) {
            body->ApplyDamping();
        }
    }
    Flush();
    ApplyConstantForces();
    FollowTriggers();
    ++_stepCount;
    for (Rigidbody* body : _bodies) {
        // Saved before Step, because the solver overwrites the velocity when it resolves contacts.
        body->_velocityBeforeStep = FromBullet(body->_body->getLinearVelocity());
        if (body->_body->isActive()) {
            ContactTracker::MarkMoving(*body->_body, _stepCount);
        }
    }
    // Triggers are marked on every step, without the activity test that bodies get.
    for (Collider* trigger : _triggers) {
        ContactTracker::MarkMoving(*trigger->_object, _stepCount);
    }
    _scene->Step(dt);
    ReadBack();
    // Collect gets the same step number as the marks above, so the counter must not change between
    // them.
    _contacts->Collect(_scene->Dispatcher(), &_scene->Store(), _stepCount);
    // The contact events are the game's time, not the physics'.
    _frameMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    _contacts->Dispatch();
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vec3 center, float radius) {
    Flush();
    btSphereShape sphere(std::max(radius, 1e-4f));
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(ToBullet(center, Quat::Identity()));

    struct Results : btCollisionWorld::ContactResultCallback {
        explicit Results(const btCollisionObject* p) : probe(p) {
            // All bits set, so the probe's own group and mask exclude no layer.
            m_collisionFilterGroup = -1;
            m_collisionFilterMask = -1;
        }
        const btCollisionObject* probe;
        std::vector<Collider*> found;
        btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int indexA,
                                 const btCollisionObjectWrapper* b, int, int indexB) override {
            // A positive distance is a gap between the shapes; exactly zero still counts as
            // overlapping.
            if (point.getDistance() > 0) {
                return 0;
            }
            // The probe may arrive as either object of the pair, so the collider is looked up on
            // the other side, with that side's part index.
            const bool probeIsA = a->getCollisionObject() == probe;
            Collider* c = probeIsA ? ContactTracker::PartOf(b->getCollisionObject(), indexB)
                                   : ContactTracker::PartOf(a->getCollisionObject(), indexA);
            if (c) {
                found.push_back(c);
            }
            return 0;
        }
    } results(&probe);
    _scene->Dynamics().contactTest(&probe, results);
    // A collider can report several contact points; sorting puts its duplicates side by side for
    // unique to drop. The order is by address, so callers can't rely on it.
    std::sort(results.found.begin(), results.found.end());
    results.found.erase(std::unique(results.found.begin(), results.found.end()), results.found.end());
    return results.found;
}

PhysicsWorld::Counts PhysicsWorld::GetCounts() const {
    Counts counts;
    counts.staticColliders = _staticColliders;
    counts.triggers = static_cast<int>(_triggers.size());
    counts.bodies = static_cast<int>(_bodies.size());
    for (Rigidbody* body : _bodies) {
        counts.awakeBodies += body->_body->isActive() ? 1 : 0;
    }
    counts.touchingPairs = _contacts->TouchingPairs();
    counts.bulletObjects = _scene->Dynamics().getNumCollisionObjects();
    return counts;
}

// Each word is xored in and then multiplied, so order matters: the same bodies listed differently
// give another hash.
uint64_t PhysicsWorld::StateDigest() const {
    uint64_t hash = 1469598103934665603ull;
    auto mix = [&hash](uint32_t word) { hash = (hash ^ word) * 1099511628211ull; };
    for (const Rigidbody* body : _bodies) {
        const btRigidBody& b = *body->_body;
        const btTransform& pose = b.getWorldTransform();
        const btQuaternion turn = pose.getRotation();
        for (btScalar v :
             {pose.getOrigin().x(), pose.getOrigin().y(), pose.getOrigin().z(), turn.x(), turn.y(), turn.z(),
              turn.w(), b.getLinearVelocity().x(), b.getLinearVelocity().y(), b.getLinearVelocity().z(),
              b.getAngularVelocity().x(), b.getAngularVelocity().y(), b.getAngularVelocity().z()}) {
            // Hashes the float's bits, not its value, so 0 and -0 give different results.
            mix(BitCast<uint32_t>(static_cast<float>(v)));
        }
        mix(static_cast<uint32_t>(b.getActivationState()));
    }
    return hash;
}

} // namespace engine
