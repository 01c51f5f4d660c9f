#pragma once
// The Bullet objects behind one PhysicsWorld, and the one place where objects enter and leave the Bullet
// world. Internal to the physics module.
//
// Changes are queued and applied together by Flush, between steps: game code may run while contacts are being
// reported, and Bullet must never be changed while it walks its own pairs. Applying them together also lets
// one pass over the pair cache serve a whole batch: Bullet on its own scans every pair once or twice for each
// object that leaves, which adds up when a crusher cuts dozens of cubes in a frame.

#include "engine/physics/PlanarBoxAlgorithm.h"
#include "engine/physics/PlanarContactStore.h"

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

namespace engine {

class PlanarContactSolver;

// The contact solver's settings for this game's light cubes (what the scene's world steps with).
void ConfigureContactSolver(btContactSolverInfo& solver);

class BulletScene {
public:
    BulletScene();
    ~BulletScene();
    BulletScene(const BulletScene&) = delete;
    BulletScene& operator=(const BulletScene&) = delete;

    btDiscreteDynamicsWorld& Dynamics() { return *_dynamics; }
    btCollisionDispatcher& Dispatcher() { return *_dispatcher; }
    // The contact points of planar box pairs, which their manifolds do not hold.
    const PlanarContactStore& Store() const { return _store; }
    PlanarContactStore& Store() { return _store; }

    // Puts the object into the world at the next Flush, or changes its group and mask if it is in already.
    void QueueAdd(btCollisionObject& object, int group, int mask);
    // Takes the object out at the next Flush, waking the bodies it touches. An owned object is deleted then,
    // and `keep` (its shape) is held until it is out.
    void QueueRemove(btCollisionObject& object, std::unique_ptr<btCollisionObject> owned = nullptr,
                     std::shared_ptr<btCollisionShape> keep = nullptr);
    // The object was moved from outside the simulation: refresh its bounds and wake what it touches.
    void QueueMoved(btCollisionObject& object);
    // The same for a still object, except that one only riding triggers meet (a picture's cube) and whose
    // bounds stay inside its broadphase entry is settled at once: nothing in the world changes for it, so the
    // flush need not visit it (thousands of them after a picture rebuild).
    void MoveStillOrQueue(btCollisionObject& object);
    // The object has a new shape: drop the contact algorithms made for the old one.
    void QueueReshaped(btCollisionObject& object, std::shared_ptr<btCollisionShape> oldShape);
    bool HasPending() const { return !_requests.empty(); }
    void Flush();

    // Exactly one simulation step of `dt` seconds.
    void Step(float dt);

private:
    enum Flags : unsigned { Add = 1, Remove = 2, Moved = 4, Reshaped = 8 };
    struct Request {
        btCollisionObject* object = nullptr;
        unsigned flags = 0;
        int group = 0;
        int mask = 0;
        std::unique_ptr<btCollisionObject> owned;
    };
    // The object's request, made on first use; its place in _requests is kept in the object's third user
    // index until the flush.
    Request& RequestFor(btCollisionObject& object);
    bool HasRequest(const btCollisionObject& object) const;
    void AddToWorld(btCollisionObject& object, int group, int mask);
    void RemoveFromWorld(btCollisionObject& object);
    // The pairs of the still objects whose own search was left out (see MeetsOnlyRidingTriggers).
    void PairRidingTriggers();
    void SweepPairs(const std::vector<Request*>& touched);
    void MoveStill(btCollisionObject& object);
    // The object's bounds, with Bullet's contact margin, into `min` and `max`; true when they lie inside its
    // broadphase entry.
    static bool InsideItsEntry(const btCollisionObject& object, btVector3& min, btVector3& max);

    class BatchPairCache;
    // Made first and gone last: the pairs' algorithms hold slots in it until the world is emptied.
    PlanarContactStore _store;
    PlanarBoxAlgorithm::CreateFunc _planarBoxes;
    std::unique_ptr<btDefaultCollisionConfiguration> _configuration;
    std::unique_ptr<btCollisionDispatcher> _dispatcher;
    std::unique_ptr<BatchPairCache> _pairCache;
    std::unique_ptr<btDbvtBroadphase> _broadphase;
    std::unique_ptr<PlanarContactSolver> _solver;
    std::unique_ptr<btDiscreteDynamicsWorld> _dynamics;

    std::vector<Request> _requests;
    // Objects in the world that are triggers carried by a body.
    std::vector<btCollisionObject*> _ridingTriggers;
    bool _stillsAwaitingPairs = false;
    std::vector<std::shared_ptr<btCollisionShape>> _keep;
};

} // namespace engine
