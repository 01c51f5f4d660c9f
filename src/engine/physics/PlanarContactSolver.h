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
//
// A big group (a pile) is solved on several threads. Its bodies are cut into vertical strips with as many
// bodies each, and its contacts fall into sets that share no moving body: the contacts inside each strip,
// then those across every other border between strips, then those across the remaining borders, and last
// the few that reach further. Each pass solves the sets of one kind side by side, each set in Bullet's
// order, and the threads wait for each other only between kinds. The sets do not depend on the number of
// threads, and neither does the result.

#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

class btRigidBody;
class btManifoldPoint;

namespace engine {

class TaskPool;

class PlanarContactSolver : public btSequentialImpulseConstraintSolver {
public:
    // Without a pool, or with a pool of one thread, everything runs on the caller.
    explicit PlanarContactSolver(TaskPool* pool = nullptr) : _pool(pool) {}

    btScalar solveGroup(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds,
                        int numManifolds, btTypedConstraint** constraints, int numConstraints,
                        const btContactSolverInfo& info, btIDebugDraw* debugDrawer,
                        btDispatcher* dispatcher) override;

    // Groups solved here and groups handed to Bullet's own solver since the start.
    long PlanarGroups() const { return _planarGroups; }
    long FallbackGroups() const { return _fallbackGroups; }
    // The most threads a group was solved on since StartStep; 0 when none was solved here.
    int MostPartsLastStep() const { return _mostParts; }
    void StartStep() { _mostParts = 0; }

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
    struct alignas(32) Motion {
        Planar velocity;
        float pad0 = 0;
        Planar push;
        float pad1 = 0;
    };
    // One row, reduced to the free components, in one cache line: the direction it pushes body a along (b
    // is pushed the opposite way), what each body's spin adds to the velocity along it, and the change one
    // unit of impulse makes to each body's velocity (k).
    struct alignas(64) Row {
        int a = 0, b = 0;
        float dx = 0, dy = 0, spinA = 0, spinB = 0;
        float kA[3] = {}, kB[3] = {};
        float jacInv = 0, rhs = 0, cfm = 0, applied = 0;
    };
    // The separate position pass of a contact row that overlaps deeply.
    struct Push {
        size_t row = 0;
        float rhs = 0, applied = 0;
    };
    // One side of a contact as the rows see it: a moving body of the group, a kinematic body (moved by the
    // game: it pushes with its velocity and takes nothing back) or a static object (neither).
    struct Side {
        btRigidBody* rb = nullptr;              // null for static objects
        int slot = 0;                           // 0 for anything the solver does not move
        bool planar = false;                    // a moving body of the group
        Vec linear, angular;                    // the velocity it came in with
        Vec linearWithForce, angularWithTorque; // the same with this step's forces added
        Vec inverseInertiaZ;                    // the row of the world inverse inertia that gives the spin
        btScalar inverseMass = 0;
        float responseX = 0, responseY = 0, spinFactor = 0;
        int strip = -1;    // which strip of the group the body is in; -1 for the others
        Vec origin;        // its centre; zero for static objects, whose offsets nothing reads
        bool stuck = true; // nothing a contact does can move it
    };
    // One side's part of a row along direction `d` at offset `r` from its centre.
    struct Half {
        Vec axis;          // r x d: what the body's spin adds to the velocity along d
        btScalar spin = 0; // the spin one unit of impulse gives
        btScalar denominator = 0;
    };

    // A manifold of the group, its sides, and the set its rows go to.
    struct Planned {
        btPersistentManifold* manifold = nullptr;
        const Side* a = nullptr;
        const Side* b = nullptr;
        int set = 0;
    };
    // The rows of one set, and where its manifolds are in the plan. Each in its own cache lines: setup on
    // one thread grows a set's arrays while another grows the next set's.
    struct alignas(64) RowSet {
        std::vector<Row> contacts;
        std::vector<Row> frictions;
        std::vector<float> frictionCoefficients;
        std::vector<btManifoldPoint*> points;
        std::vector<Push> pushes;
        size_t firstPlanned = 0, endPlanned = 0;
        int firstSpare = 0; // the set's spare slots in the motion array
    };

private:
    bool Covers(const btContactSolverInfo& info, int numConstraints) const;
    bool TakeBodies(btCollisionObject** bodies, int numBodies, const btContactSolverInfo& info);
    void AssignStrips();
    const Side* SideOf(const btCollisionObject& object) const;
    const Side* KinematicSide(const btCollisionObject& object);
    bool PlanRange(btPersistentManifold** manifolds, size_t begin, size_t end,
                   std::vector<size_t>& kinematic);
    int SetOf(const Side& a, const Side& b) const;
    bool Plan(btPersistentManifold** manifolds, int numManifolds);
    bool TakeSet(RowSet& set, const btContactSolverInfo& info);
    bool TakeManifold(const Planned& planned, RowSet& set, const btContactSolverInfo& info);
    void AddPoint(const Side& a, const Side& b, btManifoldPoint& cp, const Vec& r1, const Vec& r2,
                  RowSet& set, const btContactSolverInfo& info);
    bool Solve(const btContactSolverInfo& info);
    void SolvePart(const btContactSolverInfo& info);
    template <class Each>
    void RunStage(size_t stage, size_t phase, size_t take, Each&& each);
    void PushApart(const btContactSolverInfo& info);
    float SolveSets(RowSet& one, RowSet* other);
    void WriteBack(const btContactSolverInfo& info);
    void Clear(btCollisionObject** bodies, int numBodies);

    static const Side Static;
    // Stands for a kinematic side until its own is made.
    static const Side KinematicMark;
    TaskPool* _pool = nullptr;
    std::vector<Side> _bodies;
    std::vector<Side> _kinematic;
    std::vector<Motion> _motion;
    // Strips across the group: 1 for small groups (all in Bullet's order), more for big ones.
    int _strips = 1;
    std::vector<int> _stripOfBin;
    std::vector<Side> _renumbered;
    std::vector<Planned> _unsorted;
    // Per part of the plan, the manifolds with a kinematic side.
    std::vector<std::vector<size_t>> _kinematicAt;
    std::vector<Planned> _plan;
    std::vector<RowSet> _sets;
    // Phase k solves sets [_phaseStart[k], _phaseStart[k + 1]) side by side.
    std::vector<size_t> _phaseStart;
    // Per part of the plan: whether it found a manifold this solver does not cover.
    std::vector<char> _failed;
    // Per stage of a solve (a phase of the setup or of a pass): which of its turns (sets taken together)
    // a thread has taken, and the sets done.
    struct alignas(64) Stage {
        std::atomic<std::uint64_t> claimed{0};
        std::atomic<size_t> done{0};
    };
    std::unique_ptr<Stage[]> _stageState;
    size_t _stages = 0;
    // Per pass, the largest squared velocity change (as bits); whether a set met something this solver
    // does not cover; whether a part has taken the separate position pass.
    std::vector<std::atomic<std::uint32_t>> _largestChange;
    std::atomic<bool> _uncovered{false};
    std::atomic<bool> _pushTaken{false};
    long _planarGroups = 0;
    long _fallbackGroups = 0;
    int _mostParts = 0;
    int _solveParts = 1; // parts the last solve ran in
};

} // namespace engine
