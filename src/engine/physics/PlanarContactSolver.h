#pragma once
// The contact solver for a game played in a plane. Internal to the physics module.
//
// Every moving body of this game slides in the x-y plane and turns about z alone. For such bodies Bullet's
// sequential impulse solver spends most of its time on velocity components that are locked and always zero:
// three-component vectors for two in-plane velocities and one spin, and 160-byte rows read again on every
// pass. This solver sets up the same rows with the same numbers (warm starting, restitution, the split
// impulse, friction along the sliding direction, the residual threshold) but keeps only the three free
// components of each, so a pass over a pile costs a fraction. Any group it does not cover exactly (joints, a
// body free to leave the plane, rolling or anisotropic friction, per-contact stiffness) goes to Bullet's
// solver.

#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>

#include <vector>

class btRigidBody;
class btManifoldPoint;

namespace engine {

class PlanarContactSolver : public btSequentialImpulseConstraintSolver {
public:
    btScalar solveGroup(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds,
                        int numManifolds, btTypedConstraint** constraints, int numConstraints,
                        const btContactSolverInfo& info, btIDebugDraw* debugDrawer,
                        btDispatcher* dispatcher) override;

    // Groups solved here and groups handed to Bullet's own solver since the start.
    long PlanarGroups() const { return _planarGroups; }
    long FallbackGroups() const { return _fallbackGroups; }

    // The free velocity components of a body during a solve: what the rows have added so far, and the
    // separate velocity that undoes deep overlaps.
    struct Motion {
        float vx = 0, vy = 0, w = 0, pad0 = 0;
        float px = 0, py = 0, pw = 0, pad1 = 0;
    };
    // One row, reduced to the free components: the velocity it reads of each body (j) and the change one unit
    // of impulse makes to each body's velocity (k).
    struct Row {
        int a = 0, b = 0;
        float jA[3] = {}, jB[3] = {}, kA[3] = {}, kB[3] = {};
        float jacInv = 0, rhs = 0, rhsPenetration = 0, cfm = 0;
        float lower = 0, upper = 0, applied = 0, appliedPush = 0;
        float friction = 0;
    };

private:
    // A moving body of the group, with the velocities it came in with.
    struct Body {
        btRigidBody* rb = nullptr;
        btVector3 linear, angular, forceImpulse, torqueImpulse;
        btVector3 inverseInertiaZ; // the row of the world inverse inertia that gives the spin
        float responseX = 0, responseY = 0, spinFactor = 0;
    };
    // One side of a contact as the rows see it.
    struct Side {
        const btRigidBody* rb = nullptr; // null for static objects: they neither move nor count
        int slot = 0;                    // 0, the fixed slot, for anything that does not move
        bool planar = false;             // a moving body of the group (kinematic ones are not)
        btVector3 linear{0, 0, 0}, angular{0, 0, 0}, forceImpulse{0, 0, 0}, torqueImpulse{0, 0, 0};
    };
    // One side's part of a row along direction `d` at offset `r` from its centre.
    struct Half {
        btVector3 axis{0, 0, 0}; // r x d: what the body's spin adds to the velocity along d
        btScalar spin = 0;       // the spin one unit of impulse gives
        btScalar denominator = 0;
    };

    bool Covers(const btContactSolverInfo& info, int numConstraints) const;
    bool TakeBodies(btCollisionObject** bodies, int numBodies, const btContactSolverInfo& info);
    bool SideOf(const btCollisionObject& object, Side& side) const;
    bool TakeManifold(btPersistentManifold& manifold, const btContactSolverInfo& info);
    Half HalfOf(const Side& side, const btVector3& r, const btVector3& d) const;
    void Fill(Row& row, const Side& a, const Half& ha, const Side& b, const Half& hb,
              const btVector3& d) const;
    void AddPoint(const Side& a, const Side& b, btManifoldPoint& cp, const btVector3& r1, const btVector3& r2,
                  const btContactSolverInfo& info);
    void Iterate(const btContactSolverInfo& info);
    void WriteBack(const btContactSolverInfo& info);
    void Clear(btCollisionObject** bodies, int numBodies);

    std::vector<Body> _bodies;
    std::vector<Motion> _motion;
    std::vector<Row> _contacts;
    std::vector<Row> _frictions;
    std::vector<btManifoldPoint*> _points;
    long _planarGroups = 0;
    long _fallbackGroups = 0;
};

} // namespace engine
