#pragma once
// The Bullet dynamics world behind a PhysicsWorld, made lean for thousands of still cubes and a pile of
// moving ones. Internal to the physics module.
//
// Bullet walks every collision object several times a step; with thousands of still cubes in a picture
// those walks alone would cost more than the simulation of a handful of moving ones, so every walk here
// covers the moving bodies only. The walks that treat each body on its own (motion prediction, new bounds,
// integration) are split among the pool's threads when there are many bodies, and all awake bodies go to
// the contact solver as one group, which the solver splits among the threads itself.

#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>

#include <vector>

namespace engine {

class PlanarContactSolver;
class TaskPool;

class LeanDynamicsWorld : public btDiscreteDynamicsWorld {
public:
    LeanDynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                      PlanarContactSolver& solver, btCollisionConfiguration* configuration, TaskPool& pool);

    void addCollisionObject(btCollisionObject* object, int group, int mask) override;
    void removeCollisionObject(btCollisionObject* object) override;

protected:
    void updateAabbs() override;
    void predictUnconstraintMotion(btScalar dt) override;
    void saveKinematicState(btScalar dt) override;
    void createPredictiveContacts(btScalar dt) override;
    void solveConstraints(btContactSolverInfo& info) override;
    void integrateTransforms(btScalar dt) override;

private:
    bool SolvesAsOneGroup() const;

    TaskPool& _pool;
    btAlignedObjectArray<btCollisionObject*> _ghosts;
    // Whether a body of the last step takes the swept test for fast bodies; those steps run on one thread.
    bool _anyContinuous = false;
    struct Bounds {
        btVector3 min, max;
    };
    std::vector<btCollisionObject*> _moving;
    std::vector<Bounds> _bounds;
    std::vector<btCollisionObject*> _groupBodies;
    std::vector<btPersistentManifold*> _groupManifolds;
};

} // namespace engine
