#pragma once
// The physics of one world, on Bullet. Components find it through World::System<PhysicsWorld>().
//
// Every fixed step: queued changes reach Bullet, constant forces are applied, triggers follow their nodes,
// Bullet steps once by exactly the step length, dynamic bodies' poses go back to their transforms, and the
// contacts that began or ended in that step are reported to the behaviours of both objects.

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class BulletScene;
class Collider;
class ConstantForce;
class ContactTracker;
class Rigidbody;
class ShapeCache;

class PhysicsWorld : public WorldSystem {
public:
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    Vec3 Gravity() const { return _gravity; }
    void SetGravity(Vec3 gravity);
    // Passes of the contact solver per step; it stops earlier once the contacts have settled.
    int SolverIterations() const;
    void SetSolverIterations(int iterations);

    void EarlyFrame() override { _frameMs = 0; }
    void FixedStep(float dt) override;
    // Wall-clock time of this frame's fixed steps so far.
    double FrameMilliseconds() const { return _frameMs; }
    // Hands queued additions, removals and moves to Bullet now; FixedStep starts with this.
    void Flush();

    // Colliders whose shape overlaps the sphere, triggers included, in no particular order.
    std::vector<Collider*> OverlapSphere(Vec3 center, float radius);

    // What the world holds, for tests and measurements.
    struct Counts {
        int staticColliders = 0;
        int triggers = 0;
        int bodies = 0;
        int awakeBodies = 0;
        int touchingPairs = 0;
        int bulletObjects = 0; // everything in the Bullet world, once pending changes are applied
    };
    Counts GetCounts() const;
    // A hash of every body's pose, velocities and sleep, in the world's order: the same steps give the same
    // hash on every platform, and one bit of drift changes it.
    uint64_t StateDigest() const;

private:
    friend class Collider;
    friend class Rigidbody;
    friend class ConstantForce;

    uint64_t JoinSerial();
    void LeaveSerial(uint64_t serial);
    // The collider stays in physics but its Bullet object was replaced.
    void RebindSerial(uint64_t serial);
    void Queue(Collider& collider);
    void Queue(Rigidbody& body);
    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);
    void AddTrigger(Collider& trigger);
    void RemoveTrigger(Collider& trigger);
    void SetConstantForceListed(ConstantForce& force, bool listed);
    BulletScene& Scene() { return *_scene; }
    ShapeCache& Shapes() { return *_shapes; }
    float StepLength() const { return _dt; }
    void ApplyConstantForces();
    void FollowTriggers();
    void ReadBack();

    Vec3 _gravity{0, -9.81f, 0};
    float _dt;
    int _staticColliders = 0;
    uint64_t _nextSerial = 1;
    int _stepCount = 0;
    double _frameMs = 0;
    std::unique_ptr<ShapeCache> _shapes;
    std::unique_ptr<BulletScene> _scene;
    std::unique_ptr<ContactTracker> _contacts;
    std::vector<Handle<Collider>> _dirtyColliders;
    std::vector<Handle<Rigidbody>> _dirtyBodies;
    std::vector<Rigidbody*> _bodies;
    std::vector<Collider*> _triggers;
    std::vector<ConstantForce*> _constantForces;
};

} // namespace engine
