#pragma once
// The Bullet dynamics world behind a PhysicsWorld, made lean for thousands of still cubes and a pile of
// moving ones. Internal to the physics module.
//
// Bullet walks every collision object several times a step; with thousands of still cubes in a picture
// those walks alone would cost more than the simulation of a handful of moving ones, so every walk here
// covers the moving bodies only. All awake bodies go to the contact solver as one group. Nothing in the
// engine makes joints or asks for the swept test of fast bodies, so neither has a path here. The pairs
// are tested with the dispatcher's own near callback, which nothing in the engine replaces.

#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>

#include <vector>

namespace engine {

class PlanarContactSolver;

class LeanDynamicsWorld : public btDiscreteDynamicsWorld {
public:
    LeanDynamicsWorld(btCollisionDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                      PlanarContactSolver& solver, btCollisionConfiguration* configuration);

    void addCollisionObject(btCollisionObject* object, int group, int mask) override;
    void removeCollisionObject(btCollisionObject* object) override;

protected:
    void performDiscreteCollisionDetection() override;
    void updateAabbs() override;
    void predictUnconstraintMotion(btScalar dt) override;
    void integrateTransforms(btScalar dt) override;
    void saveKinematicState(btScalar dt) override;
    void createPredictiveContacts(btScalar dt) override;
    void calculateSimulationIslands() override;
    void solveConstraints(btContactSolverInfo& info) override;

private:
    bool EveryBodyAsleep() const;
    void CollidePairsAndJoinIslands();
    bool WakeByKinematicContact();

    // Every moving body slept through this step's collisions, so the islands have nothing to decide.
    bool _islandsStill = false;
    btAlignedObjectArray<btCollisionObject*> _ghosts;
    std::vector<btCollisionObject*> _groupBodies;
    std::vector<btPersistentManifold*> _groupManifolds;
};

} // namespace engine
