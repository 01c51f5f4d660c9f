#include "engine/physics/PlanarContactSolver.h"

#include "engine/core/TaskPool.h"
#include "engine/physics/PlanarRowMath.h"

#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

using namespace planar_rows;

namespace {

// What this solver does not reproduce; a group that asks for any of it goes to Bullet's solver.
constexpr int UnsupportedModes = SOLVER_RANDMIZE_ORDER | SOLVER_INTERLEAVE_CONTACT_AND_FRICTION_CONSTRAINTS |
                                 SOLVER_USE_2_FRICTION_DIRECTIONS | SOLVER_ENABLE_FRICTION_DIRECTION_CACHING;
constexpr int UnsupportedPointFlags = BT_CONTACT_FLAG_HAS_CONTACT_CFM | BT_CONTACT_FLAG_HAS_CONTACT_ERP |
                                      BT_CONTACT_FLAG_CONTACT_STIFFNESS_DAMPING |
                                      BT_CONTACT_FLAG_FRICTION_ANCHOR;
constexpr int AnyAnisotropy =
    btCollisionObject::CF_ANISOTROPIC_FRICTION | btCollisionObject::CF_ANISOTROPIC_ROLLING_FRICTION;

constexpr int PrefetchAhead = 8;
// Groups with fewer manifolds are solved whole, in Bullet's order; bigger ones are cut into strips. The
// number of strips is fixed, whatever the threads, so the result is too.
constexpr int SplitFrom = 256;
constexpr int BigGroupStrips = 8;
// A stage keeps one bit for each turn of sets a thread takes (BigGroupStrips / 2 in the biggest phase).
static_assert(BigGroupStrips <= 64);
// Bins of the bodies' x positions, from which the strips get as many bodies each.
constexpr int Bins = 256;
// Manifolds a thread below which another thread costs more than it saves.
constexpr size_t ManifoldsPerPart = 1024;

using Side = PlanarContactSolver::Side;
using Half = PlanarContactSolver::Half;
using Vec = PlanarContactSolver::Vec;

// What row setup reads of a manifold: its first two points and, after the four points, its header.
void Prefetch(const btPersistentManifold& manifold) {
    const char* base = reinterpret_cast<const char*>(&manifold);
    for (size_t offset = 0; offset < 2 * sizeof(btManifoldPoint); offset += 64) {
        __builtin_prefetch(base + offset);
    }
    __builtin_prefetch(base + MANIFOLD_CACHE_SIZE * sizeof(btManifoldPoint));
    __builtin_prefetch(base + MANIFOLD_CACHE_SIZE * sizeof(btManifoldPoint) + 64);
}

// Where a collision object keeps its companion id (which body of the group it is), read off an object of
// this build of Bullet.
std::uintptr_t GroupSlotOffset() {
    struct Probe : btCollisionObject {
        std::uintptr_t Offset() const {
            return reinterpret_cast<std::uintptr_t>(&m_companionId) - reinterpret_cast<std::uintptr_t>(this);
        }
    };
    static const std::uintptr_t offset = Probe().Offset();
    return offset;
}

// And what the plan reads first of its two objects, once the header is in.
void PrefetchObjects(const btPersistentManifold& manifold, std::uintptr_t slotOffset) {
    __builtin_prefetch(reinterpret_cast<const char*>(manifold.getBody0()) + slotOffset);
    __builtin_prefetch(reinterpret_cast<const char*>(manifold.getBody1()) + slotOffset);
}

btScalar Restitution(btScalar relativeVelocity, btScalar restitution, btScalar threshold) {
    if (std::fabs(relativeVelocity) < threshold) {
        return 0;
    }
    return std::max(btScalar(0), restitution * -relativeVelocity);
}

using Vec = PlanarContactSolver::Vec;

Vec ToVec(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
btVector3 ToBullet(const Vec& v) {
    return {v.x, v.y, v.z};
}
Vec operator+(const Vec& a, const Vec& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
Vec operator-(const Vec& a, const Vec& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
Vec operator-(const Vec& a) {
    return {-a.x, -a.y, -a.z};
}
Vec operator*(const Vec& a, btScalar s) {
    return {a.x * s, a.y * s, a.z * s};
}
btScalar Dot(const Vec& a, const Vec& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
Vec Cross(const Vec& a, const Vec& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// Inlined into the row setup: passed by value, three-float structs go through the stack in a way the
// processor cannot forward, which made this small function the slowest part of a step.
[[gnu::always_inline]] inline Half HalfOf(const Side& side, const Vec& r, const Vec& d) {
    Half half;
    if (!side.rb) {
        return half;
    }
    half.axis = Cross(r, d);
    if (side.planar) {
        // A body that turns about z alone spins about z alone, which leaves one component of Bullet's
        // three-vector sums.
        half.spin = Dot(side.inverseInertiaZ, half.axis) * side.spinFactor;
        half.denominator = side.inverseMass + half.spin * half.axis.z;
        return half;
    }
    btVector3 angular =
        side.rb->getInvInertiaTensorWorld() * ToBullet(half.axis) * side.rb->getAngularFactor();
    half.spin = angular.z();
    half.denominator = side.inverseMass + Dot(d, Cross(ToVec(angular), r));
    return half;
}

[[gnu::always_inline]] inline void Fill(Row& row, int slotA, const Side& a, const Half& ha, int slotB,
                                        const Side& b, const Half& hb, const Vec& d) {
    row.a = slotA;
    row.b = slotB;
    // A side that does not move has no velocity to read (its spare slot stays zero), so the direction can
    // be shared; the response (k) is what must be zero for it.
    row.dx = static_cast<float>(d.x);
    row.dy = static_cast<float>(d.y);
    row.spinA = static_cast<float>(ha.axis.z);
    row.spinB = static_cast<float>(hb.axis.z);
    row.kA[0] = row.dx * a.responseX;
    row.kA[1] = row.dy * a.responseY;
    row.kA[2] = static_cast<float>(ha.spin) * a.spinFactor;
    row.kB[0] = -row.dx * b.responseX;
    row.kB[1] = -row.dy * b.responseY;
    row.kB[2] = static_cast<float>(hb.spin) * b.spinFactor;
}

} // namespace

bool PlanarContactSolver::Covers(const btContactSolverInfo& info, int numConstraints) const {
    return numConstraints == 0 && (info.m_solverMode & UnsupportedModes) == 0;
}

const PlanarContactSolver::Side PlanarContactSolver::Static{};
const PlanarContactSolver::Side PlanarContactSolver::KinematicMark{};

bool PlanarContactSolver::TakeBodies(btCollisionObject** bodies, int numBodies,
                                     const btContactSolverInfo& info) {
    _bodies.resize(1);
    for (int i = 0; i < numBodies; ++i) {
        bodies[i]->setCompanionId(-1);
    }
    const btScalar dt = info.m_timeStep;
    for (int i = 0; i < numBodies; ++i) {
        btRigidBody* rb = btRigidBody::upcast(bodies[i]);
        if (!rb || rb->getInvMass() == 0) {
            continue;
        }
        const btVector3& lf = rb->getLinearFactor();
        const btVector3& af = rb->getAngularFactor();
        if (lf.z() != 0 || af.x() != 0 || af.y() != 0 || rb->hasAnisotropicFriction(AnyAnisotropy)) {
            return false;
        }
        btVector3 forceImpulse = rb->getTotalForce() * rb->getInvMass() * dt;
        btVector3 torqueImpulse = rb->getTotalTorque() * rb->getInvInertiaTensorWorld() * dt;
        if (rb->getFlags() & BT_ENABLE_GYROSCOPIC_FORCE_EXPLICIT) {
            btVector3 gyro = rb->computeGyroscopicForceExplicit(info.m_maxGyroscopicForce);
            torqueImpulse -= gyro * rb->getInvInertiaTensorWorld() * dt;
        }
        if (rb->getFlags() & BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_WORLD) {
            torqueImpulse += rb->computeGyroscopicImpulseImplicit_World(dt);
        }
        if (rb->getFlags() & BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY) {
            torqueImpulse += rb->computeGyroscopicImpulseImplicit_Body(dt);
        }
        Side& side = _bodies.emplace_back();
        side.rb = rb;
        side.slot = static_cast<int>(_bodies.size()) - 1;
        side.planar = true;
        side.linear = ToVec(rb->getLinearVelocity());
        side.angular = ToVec(rb->getAngularVelocity());
        side.linearWithForce = ToVec(rb->getLinearVelocity() + forceImpulse);
        side.angularWithTorque = ToVec(rb->getAngularVelocity() + torqueImpulse);
        side.inverseInertiaZ = ToVec(rb->getInvInertiaTensorWorld()[2]);
        side.inverseMass = rb->getInvMass();
        side.responseX = static_cast<float>(rb->getInvMass() * lf.x() * lf.x());
        side.responseY = static_cast<float>(rb->getInvMass() * lf.y() * lf.y());
        side.spinFactor = static_cast<float>(af.z());
        side.origin = ToVec(rb->getWorldTransform().getOrigin());
        // Bullet's own test for a body that a contact cannot move.
        side.stuck = (rb->getInvMass() * lf).fuzzyZero();
        rb->setCompanionId(side.slot);
    }
    return true;
}

// Strips with about as many bodies each, from a histogram of the bodies' x positions.
void PlanarContactSolver::AssignStrips() {
    if (_strips == 1) {
        for (size_t slot = 1; slot < _bodies.size(); ++slot) {
            _bodies[slot].strip = 0;
        }
        return;
    }
    float left = BT_LARGE_FLOAT, right = -BT_LARGE_FLOAT;
    for (size_t slot = 1; slot < _bodies.size(); ++slot) {
        const float x = _bodies[slot].origin.x;
        left = std::min(left, x);
        right = std::max(right, x);
    }
    const float perBin = static_cast<float>(Bins) / std::max(right - left, 1e-3f);
    auto binOf = [&](const Side& side) {
        const float x = side.origin.x;
        return std::min(static_cast<int>((x - left) * perBin), Bins - 1);
    };
    std::vector<int> count(Bins, 0);
    for (size_t slot = 1; slot < _bodies.size(); ++slot) {
        ++count[static_cast<size_t>(binOf(_bodies[slot]))];
    }
    _stripOfBin.resize(Bins);
    const size_t bodies = _bodies.size() - 1;
    size_t before = 0;
    for (size_t bin = 0; bin < Bins; ++bin) {
        _stripOfBin[bin] = static_cast<int>(before * static_cast<size_t>(_strips) / bodies);
        before += static_cast<size_t>(count[bin]);
    }
    std::vector<size_t> next(static_cast<size_t>(_strips) + 1, 1);
    for (size_t slot = 1; slot < _bodies.size(); ++slot) {
        _bodies[slot].strip = _stripOfBin[static_cast<size_t>(binOf(_bodies[slot]))];
        ++next[static_cast<size_t>(_bodies[slot].strip) + 1];
    }
    // Each strip's bodies get consecutive slots, so threads solving different strips never write to one
    // cache line of the velocities (where they would take the line from each other on every row).
    for (size_t strip = 1; strip < next.size(); ++strip) {
        next[strip] += next[strip - 1] - 1;
    }
    _renumbered.resize(_bodies.size());
    _renumbered[0] = _bodies[0];
    for (size_t slot = 1; slot < _bodies.size(); ++slot) {
        const size_t to = next[static_cast<size_t>(_bodies[slot].strip)]++;
        Side& side = _renumbered[to] = _bodies[slot];
        side.slot = static_cast<int>(to);
        side.rb->setCompanionId(side.slot);
    }
    _bodies.swap(_renumbered);
}

// The side a manifold's object plays, or null when the group cannot be solved here (a moving body that is
// not one of the group's bodies).
const PlanarContactSolver::Side* PlanarContactSolver::SideOf(const btCollisionObject& object) const {
    // Most sides are bodies of the group, known by their slot alone.
    const int slot = object.getCompanionId();
    if (slot > 0 && slot < static_cast<int>(_bodies.size()) &&
        _bodies[static_cast<size_t>(slot)].rb == &object) {
        return &_bodies[static_cast<size_t>(slot)];
    }
    if (object.hasAnisotropicFriction(AnyAnisotropy)) {
        return nullptr;
    }
    const btRigidBody* rb = btRigidBody::upcast(&object);
    if (!rb) {
        return &Static;
    }
    if (rb->getInvMass() != 0) {
        return nullptr;
    }
    if (!rb->isKinematicObject()) {
        return &Static;
    }
    // Made afterwards, on one thread: the kinematic sides are few.
    return &KinematicMark;
}

const PlanarContactSolver::Side* PlanarContactSolver::KinematicSide(const btCollisionObject& object) {
    const btRigidBody* rb = btRigidBody::upcast(&object);
    // Room for two a manifold is reserved, so the sides already handed out stay where they are.
    Side& side = _kinematic.emplace_back();
    side.rb = const_cast<btRigidBody*>(rb);
    side.linear = side.linearWithForce = ToVec(rb->getLinearVelocity());
    side.angular = side.angularWithTorque = ToVec(rb->getAngularVelocity());
    side.inverseMass = rb->getInvMass();
    side.origin = ToVec(rb->getWorldTransform().getOrigin());
    return &side;
}

// Each manifold's sides and set, for manifolds [begin, end); false when one is not this solver's.
bool PlanarContactSolver::PlanRange(btPersistentManifold** manifolds, size_t begin, size_t end,
                                    std::vector<size_t>& kinematic) {
    kinematic.clear();
    const std::uintptr_t slotOffset = GroupSlotOffset();
    for (size_t i = begin; i < end; ++i) {
        // The island's manifolds lie all over the pool; fetching a few ahead hides most of the wait.
        if (i + PrefetchAhead < end) {
            Prefetch(*manifolds[i + PrefetchAhead]);
        }
        if (i + PrefetchAhead / 2 < end) {
            PrefetchObjects(*manifolds[i + PrefetchAhead / 2], slotOffset);
        }
        const Side* a = SideOf(*manifolds[i]->getBody0());
        const Side* b = SideOf(*manifolds[i]->getBody1());
        if (!a || !b) {
            return false;
        }
        if (a == &KinematicMark || b == &KinematicMark) {
            kinematic.push_back(i);
        }
        _unsorted[i] = {manifolds[i], a, b, SetOf(*a, *b)};
    }
    return true;
}

// Sets: one per strip for the manifolds inside it, then one per even border, one per odd border, and one
// for manifolds between strips further apart. Each phase's sets share no moving body.
int PlanarContactSolver::SetOf(const Side& a, const Side& b) const {
    if (_strips == 1 || (a.strip < 0 && b.strip < 0)) {
        return 0;
    }
    if (a.strip < 0 || b.strip < 0 || a.strip == b.strip) {
        return std::max(a.strip, b.strip);
    }
    const int low = std::min(a.strip, b.strip);
    if (std::max(a.strip, b.strip) - low > 1) {
        return 2 * _strips - 1;
    }
    return low % 2 == 0 ? _strips + low / 2 : _strips + _strips / 2 + low / 2;
}

bool PlanarContactSolver::Plan(btPersistentManifold** manifolds, int numManifolds) {
    const auto count = static_cast<size_t>(numManifolds);
    _unsorted.resize(count);
    const int parts = _pool ? _pool->PartsFor(count, ManifoldsPerPart) : 1;
    _kinematicAt.resize(static_cast<size_t>(parts));
    _failed.assign(static_cast<size_t>(parts), 0);
    auto plan = [&](int part) {
        const auto p = static_cast<size_t>(part);
        const bool planned = PlanRange(manifolds, count * p / static_cast<size_t>(parts),
                                       count * (p + 1) / static_cast<size_t>(parts), _kinematicAt[p]);
        _failed[p] = planned ? 0 : 1;
    };
    if (parts > 1) {
        _pool->Run(parts, plan);
    } else {
        plan(0);
    }
    if (std::any_of(_failed.begin(), _failed.end(), [](char failed) { return failed != 0; })) {
        return false;
    }
    _kinematic.clear();
    _kinematic.reserve(2 * count);
    for (const std::vector<size_t>& at : _kinematicAt) {
        for (size_t i : at) {
            Planned& planned = _unsorted[i];
            if (planned.a == &KinematicMark) {
                planned.a = KinematicSide(*planned.manifold->getBody0());
            }
            if (planned.b == &KinematicMark) {
                planned.b = KinematicSide(*planned.manifold->getBody1());
            }
        }
    }
    // Sorted by set, keeping the manifolds' order within each.
    const size_t sets = _strips == 1 ? 1 : 2 * static_cast<size_t>(_strips);
    _sets.resize(sets);
    // A motion for every body, at zero, then the spares, starting on a cache line of their own (two
    // motions a line) so no two sets' spares share one.
    _motion.assign(_bodies.size() + 1 + sets * SparesPerSet, Motion{});
    const size_t spares =
        _bodies.size() + (reinterpret_cast<std::uintptr_t>(_motion.data() + _bodies.size()) % 64 ? 1 : 0);
    std::vector<size_t> next(sets + 1, 0);
    for (const Planned& planned : _unsorted) {
        ++next[static_cast<size_t>(planned.set) + 1];
    }
    for (size_t s = 0; s < sets; ++s) {
        next[s + 1] += next[s];
        _sets[s].firstPlanned = next[s];
        _sets[s].endPlanned = next[s + 1];
        _sets[s].firstSpare = static_cast<int>(spares + s * SparesPerSet);
    }
    _plan.resize(_unsorted.size());
    for (const Planned& planned : _unsorted) {
        _plan[next[static_cast<size_t>(planned.set)]++] = planned;
    }
    if (_strips == 1) {
        _phaseStart = {0, 1};
    } else {
        const auto strips = static_cast<size_t>(_strips);
        _phaseStart = {0, strips, strips + strips / 2, 2 * strips - 1, 2 * strips};
    }
    return true;
}

// The rows of a set's manifolds; false when one is not this solver's.
bool PlanarContactSolver::TakeSet(RowSet& set, const btContactSolverInfo& info) {
    for (size_t i = set.firstPlanned; i < set.endPlanned; ++i) {
        // The plan is in the order of the sets, not of the pool, so each manifold is a fresh fetch.
        if (i + PrefetchAhead < set.endPlanned) {
            Prefetch(*_plan[i + PrefetchAhead].manifold);
        }
        if (!TakeManifold(_plan[i], set, info)) {
            return false;
        }
    }
    return true;
}

bool PlanarContactSolver::TakeManifold(const Planned& planned, RowSet& set, const btContactSolverInfo& info) {
    btPersistentManifold& manifold = *planned.manifold;
    const Side& a = *planned.a;
    const Side& b = *planned.b;
    if (a.stuck && b.stuck) {
        return true;
    }
    // A static side's offsets are never used (it has no spin to take), so its origin is left at zero.
    const Vec& originA = a.origin;
    const Vec& originB = b.origin;
    for (int j = 0; j < manifold.getNumContacts(); ++j) {
        btManifoldPoint& cp = manifold.getContactPoint(j);
        if (cp.getDistance() > manifold.getContactProcessingThreshold()) {
            continue;
        }
        if ((cp.m_contactPointFlags & UnsupportedPointFlags) || cp.m_combinedRollingFriction > 0) {
            return false;
        }
        AddPoint(a, b, cp, ToVec(cp.getPositionWorldOnA()) - originA,
                 ToVec(cp.getPositionWorldOnB()) - originB, set, info);
    }
    return true;
}

void PlanarContactSolver::AddPoint(const Side& a, const Side& b, btManifoldPoint& cp, const Vec& r1,
                                   const Vec& r2, RowSet& set, const btContactSolverInfo& info) {
    const Vec n = ToVec(cp.m_normalWorldOnB);
    const btScalar invDt = btScalar(1) / info.m_timeStep;
    const btScalar cfm = info.m_globalCfm * invDt;
    // Static sides have zero velocities throughout, so the sums below need no test for them.

    // The contact: no pull, as hard a push as it takes.
    Half ha = HalfOf(a, r1, n);
    Half hb = HalfOf(b, r2, -n);
    const size_t index = set.contacts.size();
    const int slotA = a.slot ? a.slot : SpareSlot(set.firstSpare, index);
    const int slotB = b.slot ? b.slot : SpareSlot(set.firstSpare, index);
    Row& contact = set.contacts.emplace_back();
    Fill(contact, slotA, a, ha, slotB, b, hb, n);
    btScalar jacInv = info.m_sor / (ha.denominator + hb.denominator + cfm);
    // Without restitution (the usual case) the velocity of approach does not matter.
    btScalar restitution = 0;
    if (cp.m_combinedRestitution != 0) {
        Vec pointVelocity = (a.linear + Cross(a.angular, r1)) - (b.linear + Cross(b.angular, r2));
        restitution =
            Restitution(Dot(n, pointVelocity), cp.m_combinedRestitution, info.m_restitutionVelocityThreshold);
    }
    if (info.m_solverMode & SOLVER_USE_WARMSTARTING) {
        contact.applied = static_cast<float>(cp.m_appliedImpulse * info.m_warmstartingFactor);
        Apply(contact, contact.applied, _motion[static_cast<size_t>(slotA)].velocity,
              _motion[static_cast<size_t>(slotB)].velocity);
    }
    btScalar relative = Dot(n, a.linearWithForce) + Dot(ha.axis, a.angularWithTorque) -
                        Dot(n, b.linearWithForce) + Dot(hb.axis, b.angularWithTorque);
    btScalar penetration = cp.getDistance() + info.m_linearSlop;
    btScalar positionalError = 0;
    btScalar velocityError = restitution - relative;
    if (penetration > 0) {
        velocityError -= penetration * invDt;
    } else {
        positionalError = -penetration * info.m_erp2 * invDt;
    }
    btScalar penetrationImpulse = positionalError * jacInv;
    btScalar velocityImpulse = velocityError * jacInv;
    if (!info.m_splitImpulse || penetration > info.m_splitImpulsePenetrationThreshold) {
        contact.rhs = static_cast<float>(penetrationImpulse + velocityImpulse);
    } else {
        contact.rhs = static_cast<float>(velocityImpulse);
        if (penetrationImpulse != 0) {
            set.pushes.push_back({set.contacts.size() - 1, static_cast<float>(penetrationImpulse), 0});
        }
    }
    contact.jacInv = static_cast<float>(jacInv);
    contact.cfm = static_cast<float>(cfm * jacInv);

    // Friction acts along the sliding direction, or along a fixed tangent when nothing slides.
    Vec velocity = (a.linearWithForce + Cross(a.angularWithTorque, r1)) -
                   (b.linearWithForce + Cross(b.angularWithTorque, r2));
    Vec sliding = velocity - n * Dot(n, velocity);
    btScalar slidingSquared = Dot(sliding, sliding);
    if (!(info.m_solverMode & SOLVER_DISABLE_VELOCITY_DEPENDENT_FRICTION_DIRECTION) &&
        slidingSquared > SIMD_EPSILON) {
        cp.m_lateralFrictionDir1 = ToBullet(sliding * (btScalar(1) / btSqrt(slidingSquared)));
    } else {
        btPlaneSpace1(cp.m_normalWorldOnB, cp.m_lateralFrictionDir1, cp.m_lateralFrictionDir2);
    }
    const Vec dir = ToVec(cp.m_lateralFrictionDir1);
    Half fa = HalfOf(a, r1, dir);
    Half fb = HalfOf(b, r2, -dir);
    Row& friction = set.frictions.emplace_back();
    Fill(friction, slotA, a, fa, slotB, b, fb, dir);
    btScalar frictionJacInv = info.m_sor / (fa.denominator + fb.denominator);
    relative = Dot(dir, a.linearWithForce) + Dot(fa.axis, a.angular) - Dot(dir, b.linearWithForce) +
               Dot(fb.axis, b.angular);
    friction.jacInv = static_cast<float>(frictionJacInv);
    friction.rhs = static_cast<float>(-relative * frictionJacInv);
    set.frictionCoefficients.push_back(static_cast<float>(cp.m_combinedFriction));
    set.points.push_back(&cp);
}

void PlanarContactSolver::Clear(btCollisionObject** bodies, int numBodies) {
    for (int i = 0; i < numBodies; ++i) {
        bodies[i]->setCompanionId(-1);
    }
    _bodies.resize(1);
    _kinematic.clear();
    _unsorted.clear();
    _plan.clear();
    for (RowSet& set : _sets) {
        set.contacts.clear();
        set.frictions.clear();
        set.frictionCoefficients.clear();
        set.points.clear();
        set.pushes.clear();
    }
}

btScalar PlanarContactSolver::solveGroup(btCollisionObject** bodies, int numBodies,
                                         btPersistentManifold** manifolds, int numManifolds,
                                         btTypedConstraint** constraints, int numConstraints,
                                         const btContactSolverInfo& info, btIDebugDraw* debugDrawer,
                                         btDispatcher* dispatcher) {
    _strips = numManifolds >= SplitFrom ? BigGroupStrips : 1;
    bool covered = Covers(info, numConstraints) && TakeBodies(bodies, numBodies, info);
    if (covered) {
        AssignStrips();
        covered = Plan(manifolds, numManifolds) && Solve(info);
    }
    if (!covered) {
        Clear(bodies, numBodies);
        ++_fallbackGroups;
        return btSequentialImpulseConstraintSolver::solveGroup(bodies, numBodies, manifolds, numManifolds,
                                                               constraints, numConstraints, info, debugDrawer,
                                                               dispatcher);
    }
    WriteBack(info);
    Clear(bodies, 0);
    ++_planarGroups;
    return 0;
}

} // namespace engine
