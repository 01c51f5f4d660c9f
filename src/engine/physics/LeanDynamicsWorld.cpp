#include "engine/physics/LeanDynamicsWorld.h"

#include "engine/physics/PlanarContactSolver.h"
#include "engine/physics/PoseIntegration.h"

#include <BulletCollision/BroadphaseCollision/btCollisionAlgorithm.h>
#include <BulletCollision/BroadphaseCollision/btDispatcher.h>
#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <BulletCollision/CollisionShapes/btCollisionShape.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <new>
#include <utility>

namespace engine {
namespace {

// Bullet's island manager walks every collision object twice a step, and every pair once more to join the
// islands. Still objects never join an island (their tags stay -1 from birth), so this one walks the rigid
// bodies only, in the same way; the islands are joined in the world's own walk over the pairs, which loads
// the same objects for their contact tests (see CollidePairsAndJoinIslands).
class BodyIslandManager : public btSimulationIslandManager {
public:
    explicit BodyIslandManager(const btAlignedObjectArray<btRigidBody*>& bodies) : _bodies(bodies) {}

    // Gives every moving body its own island, before the pairs join them.
    void NumberBodies() {
        int index = 0;
        for (int i = 0; i < _bodies.size(); ++i) {
            btRigidBody* body = _bodies[i];
            if (!body->isStaticOrKinematicObject()) {
                body->setIslandTag(index++);
            }
        }
        initUnionFind(index);
    }

    void updateActivationState(btCollisionWorld*, btDispatcher*) override {
        for (int i = 0; i < _bodies.size(); ++i) {
            _bodies[i]->setCompanionId(-1);
            _bodies[i]->setHitFraction(1);
        }
    }

    void storeIslandActivationState(btCollisionWorld*) override {
        int index = 0;
        for (int i = 0; i < _bodies.size(); ++i) {
            btRigidBody* body = _bodies[i];
            if (!body->isStaticOrKinematicObject()) {
                body->setIslandTag(getUnionFind().find(index));
                // The island builder finds each body by its place in the world's object list.
                getUnionFind().getElement(index).m_sz = body->getWorldArrayIndex();
                body->setCompanionId(-1);
                ++index;
            } else {
                body->setIslandTag(-1);
                body->setCompanionId(-2);
            }
        }
    }

private:
    const btAlignedObjectArray<btRigidBody*>& _bodies;
};

// What the dispatcher's near callback does for a pair whose objects want their collision tested.
void CollidePair(btBroadphasePair& pair, const btCollisionObject& a, const btCollisionObject& b,
                 btDispatcher& dispatcher, const btDispatcherInfo& info) {
    const btCollisionObjectWrapper wrapA(nullptr, a.getCollisionShape(), &a, a.getWorldTransform(), -1, -1);
    const btCollisionObjectWrapper wrapB(nullptr, b.getCollisionShape(), &b, b.getWorldTransform(), -1, -1);
    if (!pair.m_algorithm) {
        pair.m_algorithm = dispatcher.findAlgorithm(&wrapA, &wrapB, nullptr, BT_CONTACT_POINT_ALGORITHMS);
    }
    if (pair.m_algorithm) {
        btManifoldResult result(&wrapA, &wrapB);
        pair.m_algorithm->processCollision(&wrapA, &wrapB, info, &result);
    }
}

} // namespace

LeanDynamicsWorld::LeanDynamicsWorld(btCollisionDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                                     PlanarContactSolver& solver, btCollisionConfiguration* configuration)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, &solver, configuration) {
    m_islandManager->~btSimulationIslandManager();
    btAlignedFree(m_islandManager);
    m_islandManager =
        new (btAlignedAlloc(sizeof(BodyIslandManager), 16)) BodyIslandManager(m_nonStaticRigidBodies);
}

void LeanDynamicsWorld::addCollisionObject(btCollisionObject* object, int group, int mask) {
    btDiscreteDynamicsWorld::addCollisionObject(object, group, mask);
    if (object->getInternalType() == btCollisionObject::CO_GHOST_OBJECT) {
        _ghosts.push_back(object);
    }
}

void LeanDynamicsWorld::removeCollisionObject(btCollisionObject* object) {
    if (object->getInternalType() == btCollisionObject::CO_GHOST_OBJECT) {
        _ghosts.remove(object);
    }
    btDiscreteDynamicsWorld::removeCollisionObject(object);
}

// Bullet's dispatcher walks the pairs for their contacts, then the island manager walks them again to join
// the islands; one walk does both here. Nothing a contact test does changes a pair, a body's state or its
// flags, so joining the islands before the other pairs are tested comes to the same islands.
void LeanDynamicsWorld::performDiscreteCollisionDetection() {
    updateAabbs();
    computeOverlappingPairs();
    CollidePairsAndJoinIslands();
}

void LeanDynamicsWorld::CollidePairsAndJoinIslands() {
    // A pile that sleeps whole keeps its islands (see calculateSimulationIslands).
    _islandsStill = EveryBodyAsleep();
    auto& islands = static_cast<BodyIslandManager&>(*m_islandManager);
    if (!_islandsStill) {
        islands.NumberBodies();
    }
    btUnionFind& unions = islands.getUnionFind();
    const btDispatcherInfo& info = getDispatchInfo();
    btBroadphasePairArray& pairs = getPairCache()->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
        btBroadphasePair& pair = pairs[i];
        const auto& a = *static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
        const auto& b = *static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
        if (!_islandsStill && a.mergesSimulationIslands() && b.mergesSimulationIslands()) {
            unions.unite(a.getIslandTag(), b.getIslandTag());
        }
        // The dispatcher's test of whether the pair needs its collision.
        if ((a.isActive() || b.isActive()) && a.checkCollideWith(&b) && b.checkCollideWith(&a)) {
            CollidePair(pair, a, b, *m_dispatcher1, info);
        }
    }
}

// Only bodies that move and triggers get new bounds; still objects are refreshed when moved on purpose.
void LeanDynamicsWorld::updateAabbs() {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        if (m_nonStaticRigidBodies[i]->isActive()) {
            updateSingleAabb(m_nonStaticRigidBodies[i]);
        }
    }
    for (int i = 0; i < _ghosts.size(); ++i) {
        updateSingleAabb(_ghosts[i]);
    }
}

// Sleeping bodies have no velocity to damp and no motion to predict.
void LeanDynamicsWorld::predictUnconstraintMotion(btScalar dt) {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if (!body->isStaticOrKinematicObject() && body->isActive()) {
            body->applyDamping(dt);
            body->getInterpolationWorldTransform() = IntegratePose(
                body->getWorldTransform(), body->getLinearVelocity(), body->getAngularVelocity(), dt);
        }
    }
}

// Bullet's step for every awake body, on the engine's own sine and cosine (see PoseIntegration.h).
void LeanDynamicsWorld::integrateTransforms(btScalar dt) {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        body->setHitFraction(1);
        if (body->isActive() && !body->isStaticOrKinematicObject()) {
            body->proceedToTransform(IntegratePose(body->getWorldTransform(), body->getLinearVelocity(),
                                                   body->getAngularVelocity(), dt));
        }
    }
}

// Kinematic bodies are all rigid bodies, and every change of kind goes through removal and re-adding.
void LeanDynamicsWorld::saveKinematicState(btScalar dt) {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if (body->isKinematicObject() && body->getActivationState() != ISLAND_SLEEPING) {
            body->saveKinematicState(dt);
        }
    }
}

// Bullet predicts every body's motion once more here, for the swept test of fast bodies, which no body of
// the engine takes.
void LeanDynamicsWorld::createPredictiveContacts(btScalar) {}

bool LeanDynamicsWorld::EveryBodyAsleep() const {
    if (m_constraints.size() > 0) {
        return false;
    }
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        const btRigidBody* body = m_nonStaticRigidBodies[i];
        const int state = body->getActivationState();
        if (!body->isStaticOrKinematicObject() && state != ISLAND_SLEEPING && state != DISABLE_SIMULATION) {
            return false;
        }
    }
    return true;
}

// A settled pile spends most of its step on the islands: Bullet joins every touching pair of bodies and
// sorts the result, only to find every island asleep again. When every moving body sleeps, the islands
// can only confirm that, so they are left as they are; the one thing they would still do (a kinematic body
// waking what it touches) is done in solveConstraints.
void LeanDynamicsWorld::calculateSimulationIslands() {
    if (!_islandsStill) {
        btDiscreteDynamicsWorld::calculateSimulationIslands();
    }
}

// What Bullet's island builder does with the manifolds of a world asleep: an awake kinematic body wakes
// what it touches. True when it woke any body.
bool LeanDynamicsWorld::WakeByKinematicContact() {
    bool woke = false;
    const int manifolds = m_dispatcher1->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* manifold = m_dispatcher1->getManifoldByIndexInternal(i);
        auto* a = const_cast<btCollisionObject*>(manifold->getBody0());
        auto* b = const_cast<btCollisionObject*>(manifold->getBody1());
        if (a->getActivationState() == ISLAND_SLEEPING && b->getActivationState() == ISLAND_SLEEPING) {
            continue;
        }
        for (auto [kinematic, other] : {std::pair{a, b}, std::pair{b, a}}) {
            if (kinematic->isKinematicObject() && kinematic->getActivationState() != ISLAND_SLEEPING &&
                kinematic->hasContactResponse()) {
                // Still objects do not wake: only a body that was asleep and now is not counts.
                const bool asleep = !other->isActive();
                other->activate();
                woke = woke || (asleep && other->isActive());
            }
        }
    }
    return woke;
}

// Bullet solves island by island, after sorting every manifold by island. The contact solver gains
// nothing from islands, so the awake bodies and their manifolds go to it as one group: the islands still
// decide which bodies sleep, as in Bullet.
void LeanDynamicsWorld::solveConstraints(btContactSolverInfo& info) {
    m_constraintSolver->prepareSolve(getNumCollisionObjects(), m_dispatcher1->getNumManifolds());
    if (_islandsStill && !WakeByKinematicContact()) {
        m_constraintSolver->allSolved(info, m_debugDrawer);
        return;
    }
    if (!_islandsStill) {
        m_islandManager->buildIslands(m_dispatcher1, this);
    }
    _groupBodies.clear();
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if (!body->isStaticOrKinematicObject() && body->isActive()) {
            _groupBodies.push_back(body);
        }
    }
    // The manifolds Bullet's islands would hand to the solver: a body awake on either side, and both
    // objects answering contacts.
    _groupManifolds.clear();
    const int manifolds = m_dispatcher1->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* manifold = m_dispatcher1->getManifoldByIndexInternal(i);
        const btCollisionObject* a = manifold->getBody0();
        const btCollisionObject* b = manifold->getBody1();
        if ((a->getActivationState() != ISLAND_SLEEPING || b->getActivationState() != ISLAND_SLEEPING) &&
            m_dispatcher1->needsResponse(a, b)) {
            _groupManifolds.push_back(manifold);
        }
    }
    if (!_groupBodies.empty()) {
        m_constraintSolver->solveGroup(_groupBodies.data(), static_cast<int>(_groupBodies.size()),
                                       _groupManifolds.data(), static_cast<int>(_groupManifolds.size()),
                                       nullptr, 0, info, m_debugDrawer, m_dispatcher1);
    }
    m_constraintSolver->allSolved(info, m_debugDrawer);
}

} // namespace engine
