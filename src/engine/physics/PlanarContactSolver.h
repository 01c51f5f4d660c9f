#pragma once
// The contact solver for a game played in a plane. Internal to the physics module.
//
// Every moving body of this game slides in the x-y plane and turns about z alone. For such bodies Bullet's
// sequential impulse solver spends most of its time on velocity components that are locked and always zero:
// three-component vectors for two in-plane velocities and one spin, and 160-byte rows read again on every
// pass. This solver sets up the same rows with the same numbers (warm starting, restitution, the split
// impulse, friction along the sliding direction, the residual threshold) in Bullet's order, but keeps only
// the three free components of each, so a pass over a pile costs a fraction. Any group it does not cover
// exactly (joints, a body free to leave the plane, rolling or anisotropic friction, per-contact stiffness)
// goes to Bullet's solver.
//
// Bad numbers stop here: a body that comes in with a velocity or force that is not finite is brought to
// rest, and a contact point with a coordinate that is not finite is left out, so one broken body cannot
// spread into the pile it touches.
//
// Planar box pairs keep their points in a contact store rather than in manifolds (see PlanarContactStore.h):
// with one set, the solver also takes the stored pairs of the group (those with a body awake on either side
// and both objects answering contacts, as the group's manifolds are chosen), and lends them to Bullet's
// solver as manifolds when the group goes there.

#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>

#include <memory>
#include <vector>

class btRigidBody;
class btManifoldPoint;

namespace engine {

class PlanarContactStore;
class PlanarRowWaves;

class PlanarContactSolver : public btSequentialImpulseConstraintSolver {
public:
    PlanarContactSolver();
    ~PlanarContactSolver() override;

    btScalar solveGroup(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds,
                        int numManifolds, btTypedConstraint** constraints, int numConstraints,
                        const btContactSolverInfo& info, btIDebugDraw* debugDrawer,
                        btDispatcher* dispatcher) override;

    // The store whose pairs join every group; null for none.
    void SetStore(PlanarContactStore* store) { _store = store; }

    // Groups solved here and groups handed to Bullet's own solver since the start.
    long PlanarGroups() const { return _planarGroups; }
    long FallbackGroups() const { return _fallbackGroups; }
    // Bodies brought to rest and contact points left out for numbers that were not finite.
    long RefusedBodies() const { return _refusedBodies; }
    long RefusedPoints() const { return _refusedPoints; }

    // Three plain components: row setup does a few dozen products a contact, and the compiler keeps these
    // in registers where it would shuffle btVector3's aligned four.
    struct Vec {
        btScalar x = 0, y = 0, z = 0;
    };
    // The free components of a body's velocity: along x, along y, and the spin about z.
    struct Planar {
        float x = 0, y = 0, w = 0;
    };
    // A body during a solve: what the rows have added to its velocity so far, and the separate velocity
    // that undoes deep overlaps.
    struct Motion {
        Planar velocity;
        float spare = 0; // lets a pass load and store the velocity as four floats
        Planar push;
    };
    // One row, reduced to the free components: the impulse that a unit of each free velocity component
    // asks for along it (the direction it pushes body a along, b being pushed the opposite way, and what
    // each body's spin adds to the velocity along it, all times the row's effective mass), the change one
    // unit of impulse makes to each body's velocity (k), and the velocity change per unit of impulse along
    // the row, for the residual. Folding the effective mass in beforehand shortens the chain of
    // dependent operations that one row waits on the row before it.
    struct Row {
        int a = 0, b = 0;
        float dx = 0, dy = 0, spinA = 0, spinB = 0;
        float kA[3] = {}, kB[3] = {};
        float perImpulse = 0, rhs = 0, cfm = 0, applied = 0;
    };
    // The separate position pass of a contact row that overlaps deeply.
    struct Push {
        size_t row = 0;
        float rhs = 0, applied = 0;
    };
    // One side of a contact as the rows see it: a moving body of the group, a kinematic body (moved by the
    // game: it pushes with its velocity and takes nothing back) or a static object (neither). Slot 0 is
    // every side the solver does not move: its motion stays zero.
    struct Side {
        btRigidBody* rb = nullptr;              // null for static objects
        int slot = 0;                           // 0 for anything the solver does not move
        bool planar = false;                    // a moving body of the group
        Vec linear, angular;                    // the velocity it came in with
        Vec linearWithForce, angularWithTorque; // the same with this step's forces added
        Vec inverseInertiaZ;                    // the row of the world inverse inertia that gives the spin
        btScalar inverseMass = 0;
        float responseX = 0, responseY = 0, spinFactor = 0;
        Vec origin;        // its centre; zero for static objects, whose offsets nothing reads
        bool stuck = true; // nothing a contact does can move it
        // Static, or a body of the group that moves in the plane alone with every out-of-plane
        // component exactly zero (as a cut cube's are): its rows need none of the products with them.
        bool flat = false;
    };
    // One side's part of a row along direction `d` at offset `r` from its centre.
    struct Half {
        Vec axis;          // r x d: what the body's spin adds to the velocity along d
        btScalar spin = 0; // the spin one unit of impulse gives
        btScalar denominator = 0;
    };

    // One contact point as the row setup reads it, and where its impulses go back to.
    struct Contact {
        Vec positionA, positionB, normal;
        btScalar depth = 0, friction = 0, restitution = 0, applied = 0;
        btScalar* appliedOut = nullptr;
        btScalar* lateralOut = nullptr;
    };

private:
    bool Covers(const btContactSolverInfo& info, int numConstraints) const;
    bool TakeBodies(btCollisionObject** bodies, int numBodies, const btContactSolverInfo& info);
    void TakeBody(btRigidBody* rb, const btContactSolverInfo& info);
    const Side* SideOf(const btCollisionObject& object);
    bool TakeManifold(btPersistentManifold& manifold, const btContactSolverInfo& info);
    void GatherStored(btDispatcher& dispatcher);
    bool TakeStored(const btContactSolverInfo& info);
    bool TakeStoredPair(int slot, const btContactSolverInfo& info);
    void AddPoint(const Side& a, const Side& b, const Contact& c, const btContactSolverInfo& info);
    // Bullet's solve of the group, with the store's pairs lent as manifolds.
    btScalar SolveWithBullet(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds,
                             int numManifolds, btTypedConstraint** constraints, int numConstraints,
                             const btContactSolverInfo& info, btIDebugDraw* debugDrawer,
                             btDispatcher* dispatcher);
    void PushApart(const btContactSolverInfo& info);
    void SolveVelocities(const btContactSolverInfo& info);
    float Pass();
    void WriteBack(const btContactSolverInfo& info);
    void Clear(btCollisionObject** bodies, int numBodies);

    static const Side Static;
    std::vector<Side> _bodies;
    std::vector<Side> _kinematic;
    std::vector<Motion> _motion;
    std::vector<Row> _contacts;
    std::vector<Row> _frictions;
    std::vector<float> _frictionCoefficients;
    struct Target {
        btScalar* applied;
        btScalar* lateral;
    };
    std::vector<Target> _points;
    PlanarContactStore* _store = nullptr;
    // The stored pairs of the group being solved.
    std::vector<int> _storedSlots;
    std::vector<btPersistentManifold> _lent;
    std::vector<btPersistentManifold*> _withLent;
    std::vector<Push> _pushes;
    std::unique_ptr<PlanarRowWaves> _waves;
    long _planarGroups = 0;
    long _fallbackGroups = 0;
    long _refusedBodies = 0;
    long _refusedPoints = 0;
};

} // namespace engine
