#include "engine/physics/LeanDynamicsWorld.h"

#include "engine/core/TaskPool.h"
#include "engine/physics/PlanarContactSolver.h"

#include <BulletCollision/BroadphaseCollision/btDispatcher.h>
#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <BulletCollision/CollisionShapes/btCollisionShape.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <new>

namespace engine {
namespace {

// Bodies a thread below which another thread costs more than it saves.
constexpr size_t BodiesPerPart = 512;

// Bullet's island manager walks every collision object twice a step. Still objects never join an island
// (their tags stay -1 from birth), so this one walks the rigid bodies only, in the same way.
class BodyIslandManager : public btSimulationIslandManager {
public:
    explicit BodyIslandManager(const btAlignedObjectArray<btRigidBody*>& bodies) : _bodies(bodies) {}

    void updateActivationState(btCollisionWorld* world, btDispatcher* dispatcher) override {
        int index = 0;
        for (int i = 0; i < _bodies.size(); ++i) {
            btRigidBody* body = _bodies[i];
            if (!body->isStaticOrKinematicObject()) {
                body->setIslandTag(index++);
            }
            body->setCompanionId(-1);
            body->setHitFraction(1);
        }
        initUnionFind(index);
        findUnions(dispatcher, world);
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

} // namespace

LeanDynamicsWorld::LeanDynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                                     PlanarContactSolver& solver, btCollisionConfiguration* configuration,
                                     TaskPool& pool)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, &solver, configuration), _pool(pool) {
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

// Only bodies that move and triggers get new bounds; still objects are refreshed when moved on purpose.
// The bounds are worked out on the threads; the broadphase tree takes them on this one.
void LeanDynamicsWorld::updateAabbs() {
    _moving.clear();
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        if (m_nonStaticRigidBodies[i]->isActive()) {
            _moving.push_back(m_nonStaticRigidBodies[i]);
        }
    }
    _bounds.resize(_moving.size());
    const bool swept = getDispatchInfo().m_useContinuous;
    _pool.For(_moving.size(), BodiesPerPart, [&](size_t begin, size_t end) {
        const btVector3 margin(gContactBreakingThreshold, gContactBreakingThreshold,
                               gContactBreakingThreshold);
        for (size_t i = begin; i < end; ++i) {
            const btCollisionObject& object = *_moving[i];
            Bounds& b = _bounds[i];
            object.getCollisionShape()->getAabb(object.getWorldTransform(), b.min, b.max);
            if (swept && !object.isStaticOrKinematicObject()) {
                btVector3 min, max;
                object.getCollisionShape()->getAabb(object.getInterpolationWorldTransform(), min, max);
                b.min.setMin(min);
                b.max.setMax(max);
            }
            b.min -= margin;
            b.max += margin;
        }
    });
    for (size_t i = 0; i < _moving.size(); ++i) {
        if ((_bounds[i].max - _bounds[i].min).length2() < btScalar(1e12)) {
            m_broadphasePairCache->setAabb(_moving[i]->getBroadphaseHandle(), _bounds[i].min, _bounds[i].max,
                                           m_dispatcher1);
        } else {
            // Bullet's own handling of a body gone astray: it leaves the simulation.
            updateSingleAabb(_moving[i]);
        }
    }
    for (int i = 0; i < _ghosts.size(); ++i) {
        updateSingleAabb(_ghosts[i]);
    }
}

// Sleeping bodies have no velocity to damp and no motion to predict.
void LeanDynamicsWorld::predictUnconstraintMotion(btScalar dt) {
    _pool.For(static_cast<size_t>(m_nonStaticRigidBodies.size()), BodiesPerPart,
              [&](size_t begin, size_t end) {
                  for (size_t i = begin; i < end; ++i) {
                      btRigidBody* body = m_nonStaticRigidBodies[static_cast<int>(i)];
                      if (!body->isStaticOrKinematicObject() && body->isActive()) {
                          body->applyDamping(dt);
                          body->predictIntegratedTransform(dt, body->getInterpolationWorldTransform());
                      }
                  }
              });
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

// Bullet predicts every body's motion once more here, for the swept test of fast bodies; only a body with a
// motion threshold takes that test, so only those need the prediction.
void LeanDynamicsWorld::createPredictiveContacts(btScalar dt) {
    releasePredictiveContacts();
    _anyContinuous = false;
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        body->setHitFraction(1);
        if (body->getCcdSquareMotionThreshold() != 0) {
            _anyContinuous = true;
            createPredictiveContactsInternal(&body, 1, dt);
        }
    }
}

// Each body is integrated on its own, unless a swept test (which asks the whole world) may clamp one.
void LeanDynamicsWorld::integrateTransforms(btScalar dt) {
    if (_anyContinuous || m_applySpeculativeContactRestitution || m_nonStaticRigidBodies.size() == 0) {
        btDiscreteDynamicsWorld::integrateTransforms(dt);
        return;
    }
    _pool.For(static_cast<size_t>(m_nonStaticRigidBodies.size()), BodiesPerPart,
              [&](size_t begin, size_t end) {
                  integrateTransformsInternal(&m_nonStaticRigidBodies[static_cast<int>(begin)],
                                              static_cast<int>(end - begin), dt);
              });
}

bool LeanDynamicsWorld::SolvesAsOneGroup() const {
    return m_constraints.size() == 0 && m_predictiveManifolds.size() == 0 &&
           !getDispatchInfo().m_deterministicOverlappingPairs;
}

// Bullet solves island by island, after sorting every manifold by island. The contact solver gains
// nothing from islands (it splits a group among threads itself), so the awake bodies and their manifolds
// go to it as one group: the islands still decide which bodies sleep, as in Bullet.
void LeanDynamicsWorld::solveConstraints(btContactSolverInfo& info) {
    if (!SolvesAsOneGroup()) {
        btDiscreteDynamicsWorld::solveConstraints(info);
        return;
    }
    m_constraintSolver->prepareSolve(getNumCollisionObjects(), m_dispatcher1->getNumManifolds());
    m_islandManager->buildIslands(m_dispatcher1, this);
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
