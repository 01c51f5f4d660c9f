#include "engine/physics/PlanarContactSolver.h"

#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>
#include <LinearMath/btTransformUtil.h>

#include <cmath>

namespace engine {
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

// What row setup reads of a manifold: its first two points and, after the four points, its header.
void Prefetch(const btPersistentManifold& manifold) {
    const char* base = reinterpret_cast<const char*>(&manifold);
    for (size_t offset = 0; offset < 2 * sizeof(btManifoldPoint); offset += 64) {
        __builtin_prefetch(base + offset);
    }
    __builtin_prefetch(base + MANIFOLD_CACHE_SIZE * sizeof(btManifoldPoint));
    __builtin_prefetch(base + MANIFOLD_CACHE_SIZE * sizeof(btManifoldPoint) + 64);
}

// And of its two objects, once the header is in.
void PrefetchObjects(const btPersistentManifold& manifold) {
    __builtin_prefetch(manifold.getBody0());
    __builtin_prefetch(manifold.getBody1());
}

using Motion = PlanarContactSolver::Motion;
using Row = PlanarContactSolver::Row;
using Side = PlanarContactSolver::Side;
using Half = PlanarContactSolver::Half;

using Planar = PlanarContactSolver::Planar;

// The relative velocity along a row that two bodies' free components make.
inline float Along(const Row& r, const Planar& a, const Planar& b) {
    return r.dx * (a.x - b.x) + r.dy * (a.y - b.y) + r.spinA * a.w + r.spinB * b.w;
}

// What `impulse` along the row does to the two bodies.
inline void Apply(const Row& r, float impulse, Planar& a, Planar& b) {
    a.x += r.kA[0] * impulse;
    a.y += r.kA[1] * impulse;
    a.w += r.kA[2] * impulse;
    b.x += r.kB[0] * impulse;
    b.y += r.kB[1] * impulse;
    b.w += r.kB[2] * impulse;
}

// One projected Gauss-Seidel update of a row, never below `lower` and, for friction, never above `upper`;
// returns the velocity change it made, which the residual threshold reads.
template <bool Bounded>
inline float SolveRow(Row& r, Planar& a, Planar& b, float lower, float upper) {
    float delta = r.rhs - r.applied * r.cfm - Along(r, a, b) * r.jacInv;
    // Clamped without branches: whether a contact pushes or a friction row slips changes from row to row
    // in a pile, and a mispredicted branch costs more than the row.
    float sum = std::max(r.applied + delta, lower);
    if constexpr (Bounded) {
        sum = std::min(sum, upper);
    }
    delta = sum - r.applied;
    r.applied = sum;
    Apply(r, delta, a, b);
    return delta / r.jacInv;
}

// The same for the separate velocity that undoes deep overlaps.
inline float SolvePush(const Row& r, PlanarContactSolver::Push& p, Planar& a, Planar& b) {
    float delta = p.rhs - p.applied * r.cfm - Along(r, a, b) * r.jacInv;
    float sum = std::max(p.applied + delta, 0.0f);
    delta = sum - p.applied;
    p.applied = sum;
    Apply(r, delta, a, b);
    return delta / r.jacInv;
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

[[gnu::always_inline]] inline void Fill(Row& row, const Side& a, const Half& ha, const Side& b,
                                        const Half& hb, const Vec& d) {
    row.a = a.slot;
    row.b = b.slot;
    // A side that does not move has no velocity to read (its slot stays zero), so the direction can be
    // shared; the response (k) is what must be zero for it.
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

bool PlanarContactSolver::TakeBodies(btCollisionObject** bodies, int numBodies,
                                     const btContactSolverInfo& info) {
    _bodies.resize(1);
    _motion.assign(1, Motion{});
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
        if (lf.z() != 0 || af.x() != 0 || af.y() != 0) {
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
        rb->setCompanionId(side.slot);
        _motion.emplace_back();
    }
    return true;
}

const PlanarContactSolver::Side* PlanarContactSolver::SideOf(const btCollisionObject& object,
                                                             Side& scratch) const {
    const btRigidBody* rb = btRigidBody::upcast(&object);
    if (!rb) {
        return &Static;
    }
    if (rb->getInvMass() != 0) {
        int slot = rb->getCompanionId();
        if (slot <= 0 || slot >= static_cast<int>(_bodies.size()) ||
            _bodies[static_cast<size_t>(slot)].rb != rb) {
            return nullptr;
        }
        return &_bodies[static_cast<size_t>(slot)];
    }
    if (!rb->isKinematicObject()) {
        return &Static;
    }
    scratch = Side{};
    scratch.rb = const_cast<btRigidBody*>(rb);
    scratch.linear = scratch.linearWithForce = ToVec(rb->getLinearVelocity());
    scratch.angular = scratch.angularWithTorque = ToVec(rb->getAngularVelocity());
    scratch.inverseMass = rb->getInvMass();
    return &scratch;
}

bool PlanarContactSolver::TakeManifold(btPersistentManifold& manifold, const btContactSolverInfo& info) {
    const btCollisionObject* objectA = manifold.getBody0();
    const btCollisionObject* objectB = manifold.getBody1();
    if (objectA->hasAnisotropicFriction(AnyAnisotropy) || objectB->hasAnisotropicFriction(AnyAnisotropy)) {
        return false;
    }
    Side scratchA, scratchB;
    const Side* a = SideOf(*objectA, scratchA);
    const Side* b = SideOf(*objectB, scratchB);
    if (!a || !b) {
        return false;
    }
    // Bullet's own test for a pair that nothing can move.
    auto immobile = [](const Side& side) {
        return !side.planar || (side.rb->getInvMass() * side.rb->getLinearFactor()).fuzzyZero();
    };
    if (immobile(*a) && immobile(*b)) {
        return true;
    }
    const Vec originA = ToVec(objectA->getWorldTransform().getOrigin());
    const Vec originB = ToVec(objectB->getWorldTransform().getOrigin());
    for (int j = 0; j < manifold.getNumContacts(); ++j) {
        btManifoldPoint& cp = manifold.getContactPoint(j);
        if (cp.getDistance() > manifold.getContactProcessingThreshold()) {
            continue;
        }
        if ((cp.m_contactPointFlags & UnsupportedPointFlags) || cp.m_combinedRollingFriction > 0) {
            return false;
        }
        AddPoint(*a, *b, cp, ToVec(cp.getPositionWorldOnA()) - originA,
                 ToVec(cp.getPositionWorldOnB()) - originB, info);
        _points.push_back(&cp);
    }
    return true;
}

void PlanarContactSolver::AddPoint(const Side& a, const Side& b, btManifoldPoint& cp, const Vec& r1,
                                   const Vec& r2, const btContactSolverInfo& info) {
    const Vec n = ToVec(cp.m_normalWorldOnB);
    const btScalar invDt = btScalar(1) / info.m_timeStep;
    const btScalar cfm = info.m_globalCfm * invDt;
    // Static sides have zero velocities throughout, so the sums below need no test for them.

    // The contact: no pull, as hard a push as it takes.
    Half ha = HalfOf(a, r1, n);
    Half hb = HalfOf(b, r2, -n);
    Row& contact = _contacts.emplace_back();
    Fill(contact, a, ha, b, hb, n);
    btScalar jacInv = info.m_sor / (ha.denominator + hb.denominator + cfm);
    Vec pointVelocity = (a.linear + Cross(a.angular, r1)) - (b.linear + Cross(b.angular, r2));
    btScalar restitution =
        Restitution(Dot(n, pointVelocity), cp.m_combinedRestitution, info.m_restitutionVelocityThreshold);
    if (info.m_solverMode & SOLVER_USE_WARMSTARTING) {
        contact.applied = static_cast<float>(cp.m_appliedImpulse * info.m_warmstartingFactor);
        Apply(contact, contact.applied, _motion[static_cast<size_t>(a.slot)].velocity,
              _motion[static_cast<size_t>(b.slot)].velocity);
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
            _pushes.push_back({_contacts.size() - 1, static_cast<float>(penetrationImpulse), 0});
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
    Row& friction = _frictions.emplace_back();
    Fill(friction, a, fa, b, fb, dir);
    btScalar frictionJacInv = info.m_sor / (fa.denominator + fb.denominator);
    relative = Dot(dir, a.linearWithForce) + Dot(fa.axis, a.angular) - Dot(dir, b.linearWithForce) +
               Dot(fb.axis, b.angular);
    friction.jacInv = static_cast<float>(frictionJacInv);
    friction.rhs = static_cast<float>(-relative * frictionJacInv);
    _frictionCoefficients.push_back(static_cast<float>(cp.m_combinedFriction));
}

void PlanarContactSolver::Iterate(const btContactSolverInfo& info) {
    const int iterations = info.m_numIterations;
    Motion* motion = _motion.data();
    if (info.m_splitImpulse && !_pushes.empty()) {
        for (int iteration = 0; iteration < iterations; ++iteration) {
            float residual = 0;
            for (Push& push : _pushes) {
                const Row& row = _contacts[push.row];
                float change = SolvePush(row, push, motion[row.a].push, motion[row.b].push);
                residual = std::max(residual, change * change);
            }
            if (residual <= info.m_leastSquaresResidualThreshold) {
                break;
            }
        }
    }
    for (int iteration = 0; iteration < iterations; ++iteration) {
        float residual = 0;
        for (Row& row : _contacts) {
            float change = SolveRow<false>(row, motion[row.a].velocity, motion[row.b].velocity, 0, 0);
            residual = std::max(residual, change * change);
        }
        for (size_t i = 0; i < _frictions.size(); ++i) {
            float normal = _contacts[i].applied;
            if (normal > 0) {
                Row& row = _frictions[i];
                float limit = _frictionCoefficients[i] * normal;
                float change =
                    SolveRow<true>(row, motion[row.a].velocity, motion[row.b].velocity, -limit, limit);
                residual = std::max(residual, change * change);
            }
        }
        if (residual <= info.m_leastSquaresResidualThreshold) {
            break;
        }
    }
}

void PlanarContactSolver::WriteBack(const btContactSolverInfo& info) {
    if (info.m_solverMode & SOLVER_USE_WARMSTARTING) {
        for (size_t i = 0; i < _points.size(); ++i) {
            _points[i]->m_appliedImpulse = _contacts[i].applied;
            _points[i]->m_appliedImpulseLateral1 = _frictions[i].applied;
        }
    }
    for (size_t slot = 1; slot < _bodies.size(); ++slot) {
        const Side& body = _bodies[slot];
        const Motion& m = _motion[slot];
        btRigidBody* rb = body.rb;
        if (info.m_splitImpulse) {
            btTransform moved = rb->getWorldTransform();
            if (m.push.x != 0 || m.push.y != 0 || m.push.w != 0) {
                btTransformUtil::integrateTransform(rb->getWorldTransform(), btVector3(m.push.x, m.push.y, 0),
                                                    btVector3(0, 0, m.push.w) * info.m_splitImpulseTurnErp,
                                                    info.m_timeStep, moved);
            }
            rb->setWorldTransform(moved);
        }
        rb->setLinearVelocity(ToBullet(body.linearWithForce + Vec{m.velocity.x, m.velocity.y, 0}));
        rb->setAngularVelocity(ToBullet(body.angularWithTorque + Vec{0, 0, m.velocity.w}));
        rb->setCompanionId(-1);
    }
}

void PlanarContactSolver::Clear(btCollisionObject** bodies, int numBodies) {
    for (int i = 0; i < numBodies; ++i) {
        bodies[i]->setCompanionId(-1);
    }
    _bodies.resize(1);
    _contacts.clear();
    _frictions.clear();
    _frictionCoefficients.clear();
    _pushes.clear();
    _points.clear();
}

btScalar PlanarContactSolver::solveGroup(btCollisionObject** bodies, int numBodies,
                                         btPersistentManifold** manifolds, int numManifolds,
                                         btTypedConstraint** constraints, int numConstraints,
                                         const btContactSolverInfo& info, btIDebugDraw* debugDrawer,
                                         btDispatcher* dispatcher) {
    bool covered = Covers(info, numConstraints) && TakeBodies(bodies, numBodies, info);
    for (int i = 0; covered && i < numManifolds; ++i) {
        // The island's manifolds lie all over the pool; fetching a few ahead hides most of the wait.
        if (i + PrefetchAhead < numManifolds) {
            Prefetch(*manifolds[i + PrefetchAhead]);
        }
        if (i + PrefetchAhead / 2 < numManifolds) {
            PrefetchObjects(*manifolds[i + PrefetchAhead / 2]);
        }
        covered = TakeManifold(*manifolds[i], info);
    }
    if (!covered) {
        Clear(bodies, numBodies);
        ++_fallbackGroups;
        return btSequentialImpulseConstraintSolver::solveGroup(bodies, numBodies, manifolds, numManifolds,
                                                               constraints, numConstraints, info, debugDrawer,
                                                               dispatcher);
    }
    Iterate(info);
    WriteBack(info);
    Clear(bodies, 0);
    ++_planarGroups;
    return 0;
}

} // namespace engine
