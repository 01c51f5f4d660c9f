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
constexpr btScalar NoUpperLimit = btScalar(1e10);

using Motion = PlanarContactSolver::Motion;
using Row = PlanarContactSolver::Row;

// One projected Gauss-Seidel update of a row between `lower` and `upper`; returns the velocity change it
// made, which the residual threshold reads.
inline float SolveRow(Row& r, Motion& a, Motion& b, float lower, float upper) {
    float dv =
        r.jA[0] * a.vx + r.jA[1] * a.vy + r.jA[2] * a.w + r.jB[0] * b.vx + r.jB[1] * b.vy + r.jB[2] * b.w;
    float delta = r.rhs - r.applied * r.cfm - dv * r.jacInv;
    float sum = r.applied + delta;
    if (sum < lower) {
        delta = lower - r.applied;
        sum = lower;
    } else if (sum > upper) {
        delta = upper - r.applied;
        sum = upper;
    }
    r.applied = sum;
    a.vx += r.kA[0] * delta;
    a.vy += r.kA[1] * delta;
    a.w += r.kA[2] * delta;
    b.vx += r.kB[0] * delta;
    b.vy += r.kB[1] * delta;
    b.w += r.kB[2] * delta;
    return delta / r.jacInv;
}

// The same for the separate velocity that undoes deep overlaps.
inline float SolvePush(Row& r, Motion& a, Motion& b) {
    if (r.rhsPenetration == 0) {
        return 0;
    }
    float dv =
        r.jA[0] * a.px + r.jA[1] * a.py + r.jA[2] * a.pw + r.jB[0] * b.px + r.jB[1] * b.py + r.jB[2] * b.pw;
    float delta = r.rhsPenetration - r.appliedPush * r.cfm - dv * r.jacInv;
    float sum = r.appliedPush + delta;
    if (sum < r.lower) {
        delta = r.lower - r.appliedPush;
        sum = r.lower;
    }
    r.appliedPush = sum;
    a.px += r.kA[0] * delta;
    a.py += r.kA[1] * delta;
    a.pw += r.kA[2] * delta;
    b.px += r.kB[0] * delta;
    b.py += r.kB[1] * delta;
    b.pw += r.kB[2] * delta;
    return delta / r.jacInv;
}

btScalar Restitution(btScalar relativeVelocity, btScalar restitution, btScalar threshold) {
    if (std::fabs(relativeVelocity) < threshold) {
        return 0;
    }
    return std::max(btScalar(0), restitution * -relativeVelocity);
}

bool Immobile(const btRigidBody* rb, int slot) {
    return slot == 0 || (rb->getInvMass() * rb->getLinearFactor()).fuzzyZero();
}

} // namespace

bool PlanarContactSolver::Covers(const btContactSolverInfo& info, int numConstraints) const {
    return numConstraints == 0 && (info.m_solverMode & UnsupportedModes) == 0;
}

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
        Body& body = _bodies.emplace_back();
        body.rb = rb;
        body.linear = rb->getLinearVelocity();
        body.angular = rb->getAngularVelocity();
        body.forceImpulse = rb->getTotalForce() * rb->getInvMass() * dt;
        body.torqueImpulse = rb->getTotalTorque() * rb->getInvInertiaTensorWorld() * dt;
        if (rb->getFlags() & BT_ENABLE_GYROSCOPIC_FORCE_EXPLICIT) {
            btVector3 gyro = rb->computeGyroscopicForceExplicit(info.m_maxGyroscopicForce);
            body.torqueImpulse -= gyro * rb->getInvInertiaTensorWorld() * dt;
        }
        if (rb->getFlags() & BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_WORLD) {
            body.torqueImpulse += rb->computeGyroscopicImpulseImplicit_World(dt);
        }
        if (rb->getFlags() & BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY) {
            body.torqueImpulse += rb->computeGyroscopicImpulseImplicit_Body(dt);
        }
        body.inverseInertiaZ = rb->getInvInertiaTensorWorld()[2];
        body.responseX = static_cast<float>(rb->getInvMass() * lf.x() * lf.x());
        body.responseY = static_cast<float>(rb->getInvMass() * lf.y() * lf.y());
        body.spinFactor = static_cast<float>(af.z());
        rb->setCompanionId(static_cast<int>(_bodies.size()) - 1);
        _motion.emplace_back();
    }
    return true;
}

bool PlanarContactSolver::SideOf(const btCollisionObject& object, Side& side) const {
    const btRigidBody* rb = btRigidBody::upcast(&object);
    if (!rb) {
        return true;
    }
    if (rb->getInvMass() != 0) {
        int slot = rb->getCompanionId();
        if (slot <= 0 || slot >= static_cast<int>(_bodies.size()) ||
            _bodies[static_cast<size_t>(slot)].rb != rb) {
            return false;
        }
        const Body& body = _bodies[static_cast<size_t>(slot)];
        side = {body.rb, slot, true, body.linear, body.angular, body.forceImpulse, body.torqueImpulse};
        return true;
    }
    if (rb->isKinematicObject()) {
        // Moved by the game: it pushes with its velocity and takes nothing back.
        side.rb = rb;
        side.linear = rb->getLinearVelocity();
        side.angular = rb->getAngularVelocity();
    }
    return true;
}

bool PlanarContactSolver::TakeManifold(btPersistentManifold& manifold, const btContactSolverInfo& info) {
    const btCollisionObject* objectA = manifold.getBody0();
    const btCollisionObject* objectB = manifold.getBody1();
    if (objectA->hasAnisotropicFriction(AnyAnisotropy) || objectB->hasAnisotropicFriction(AnyAnisotropy)) {
        return false;
    }
    Side a, b;
    if (!SideOf(*objectA, a) || !SideOf(*objectB, b)) {
        return false;
    }
    if ((!a.rb || Immobile(a.rb, a.slot)) && (!b.rb || Immobile(b.rb, b.slot))) {
        return true;
    }
    for (int j = 0; j < manifold.getNumContacts(); ++j) {
        btManifoldPoint& cp = manifold.getContactPoint(j);
        if (cp.getDistance() > manifold.getContactProcessingThreshold()) {
            continue;
        }
        if ((cp.m_contactPointFlags & UnsupportedPointFlags) || cp.m_combinedRollingFriction > 0) {
            return false;
        }
        btVector3 r1 = cp.getPositionWorldOnA() - objectA->getWorldTransform().getOrigin();
        btVector3 r2 = cp.getPositionWorldOnB() - objectB->getWorldTransform().getOrigin();
        AddPoint(a, b, cp, r1, r2, info);
        _points.push_back(&cp);
    }
    return true;
}

PlanarContactSolver::Half PlanarContactSolver::HalfOf(const Side& side, const btVector3& r,
                                                      const btVector3& d) const {
    Half half;
    if (!side.rb) {
        return half;
    }
    half.axis = r.cross(d);
    if (side.planar) {
        // A body that turns about z alone spins about z alone, which leaves one component of Bullet's
        // three-vector sums.
        const Body& body = _bodies[static_cast<size_t>(side.slot)];
        half.spin = body.inverseInertiaZ.dot(half.axis) * body.spinFactor;
        half.denominator = side.rb->getInvMass() + half.spin * half.axis.z();
        return half;
    }
    btVector3 angular = side.rb->getInvInertiaTensorWorld() * half.axis * side.rb->getAngularFactor();
    half.spin = angular.z();
    half.denominator = side.rb->getInvMass() + d.dot(angular.cross(r));
    return half;
}

void PlanarContactSolver::Fill(Row& row, const Side& a, const Half& ha, const Side& b, const Half& hb,
                               const btVector3& d) const {
    const Body& bodyA = _bodies[static_cast<size_t>(a.slot)];
    const Body& bodyB = _bodies[static_cast<size_t>(b.slot)];
    row.a = a.slot;
    row.b = b.slot;
    if (a.rb) {
        row.jA[0] = static_cast<float>(d.x());
        row.jA[1] = static_cast<float>(d.y());
        row.jA[2] = static_cast<float>(ha.axis.z());
    }
    if (b.rb) {
        row.jB[0] = static_cast<float>(-d.x());
        row.jB[1] = static_cast<float>(-d.y());
        row.jB[2] = static_cast<float>(hb.axis.z());
    }
    row.kA[0] = row.jA[0] * bodyA.responseX;
    row.kA[1] = row.jA[1] * bodyA.responseY;
    row.kA[2] = static_cast<float>(ha.spin) * bodyA.spinFactor;
    row.kB[0] = row.jB[0] * bodyB.responseX;
    row.kB[1] = row.jB[1] * bodyB.responseY;
    row.kB[2] = static_cast<float>(hb.spin) * bodyB.spinFactor;
}

void PlanarContactSolver::AddPoint(const Side& a, const Side& b, btManifoldPoint& cp, const btVector3& r1,
                                   const btVector3& r2, const btContactSolverInfo& info) {
    const btVector3& n = cp.m_normalWorldOnB;
    const btVector3 zero(0, 0, 0);
    const btScalar invDt = btScalar(1) / info.m_timeStep;
    const btScalar cfm = info.m_globalCfm * invDt;

    // The contact: no pull, as hard a push as it takes.
    Half ha = HalfOf(a, r1, n);
    Half hb = HalfOf(b, r2, -n);
    Row& contact = _contacts.emplace_back();
    Fill(contact, a, ha, b, hb, n);
    btScalar jacInv = info.m_sor / (ha.denominator + hb.denominator + cfm);
    btVector3 pointVelocityA = a.rb ? a.linear + a.angular.cross(r1) : zero;
    btVector3 pointVelocityB = b.rb ? b.linear + b.angular.cross(r2) : zero;
    btScalar restitution = Restitution(n.dot(pointVelocityA - pointVelocityB), cp.m_combinedRestitution,
                                       info.m_restitutionVelocityThreshold);
    if (info.m_solverMode & SOLVER_USE_WARMSTARTING) {
        contact.applied = static_cast<float>(cp.m_appliedImpulse * info.m_warmstartingFactor);
        Motion& ma = _motion[static_cast<size_t>(a.slot)];
        Motion& mb = _motion[static_cast<size_t>(b.slot)];
        ma.vx += contact.kA[0] * contact.applied;
        ma.vy += contact.kA[1] * contact.applied;
        ma.w += contact.kA[2] * contact.applied;
        mb.vx += contact.kB[0] * contact.applied;
        mb.vy += contact.kB[1] * contact.applied;
        mb.w += contact.kB[2] * contact.applied;
    }
    btScalar relative = 0;
    if (a.rb) {
        relative += n.dot(a.linear + a.forceImpulse) + ha.axis.dot(a.angular + a.torqueImpulse);
    }
    if (b.rb) {
        relative -= n.dot(b.linear + b.forceImpulse);
        relative += hb.axis.dot(b.angular + b.torqueImpulse);
    }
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
        contact.rhsPenetration = static_cast<float>(penetrationImpulse);
    }
    contact.jacInv = static_cast<float>(jacInv);
    contact.cfm = static_cast<float>(cfm * jacInv);
    contact.upper = static_cast<float>(NoUpperLimit);
    contact.friction = static_cast<float>(cp.m_combinedFriction);

    // Friction acts along the sliding direction, or along a fixed tangent when nothing slides.
    btVector3 velocityA = a.rb ? a.linear + a.forceImpulse + (a.angular + a.torqueImpulse).cross(r1) : zero;
    btVector3 velocityB = b.rb ? b.linear + b.forceImpulse + (b.angular + b.torqueImpulse).cross(r2) : zero;
    btVector3 velocity = velocityA - velocityB;
    btVector3 sliding = velocity - n * n.dot(velocity);
    btScalar slidingSquared = sliding.length2();
    if (!(info.m_solverMode & SOLVER_DISABLE_VELOCITY_DEPENDENT_FRICTION_DIRECTION) &&
        slidingSquared > SIMD_EPSILON) {
        cp.m_lateralFrictionDir1 = sliding * (btScalar(1) / btSqrt(slidingSquared));
    } else {
        btPlaneSpace1(n, cp.m_lateralFrictionDir1, cp.m_lateralFrictionDir2);
    }
    const btVector3& dir = cp.m_lateralFrictionDir1;
    Half fa = HalfOf(a, r1, dir);
    Half fb = HalfOf(b, r2, -dir);
    Row& friction = _frictions.emplace_back();
    Fill(friction, a, fa, b, fb, dir);
    btScalar frictionJacInv = info.m_sor / (fa.denominator + fb.denominator);
    relative = 0;
    if (a.rb) {
        relative += dir.dot(a.linear + a.forceImpulse) + fa.axis.dot(a.angular);
    }
    if (b.rb) {
        relative -= dir.dot(b.linear + b.forceImpulse);
        relative += fb.axis.dot(b.angular);
    }
    friction.jacInv = static_cast<float>(frictionJacInv);
    friction.rhs = static_cast<float>(-relative * frictionJacInv);
    friction.friction = contact.friction;
}

void PlanarContactSolver::Iterate(const btContactSolverInfo& info) {
    const int iterations = info.m_numIterations;
    Motion* motion = _motion.data();
    if (info.m_splitImpulse) {
        for (int iteration = 0; iteration < iterations; ++iteration) {
            float residual = 0;
            for (Row& row : _contacts) {
                float change = SolvePush(row, motion[row.a], motion[row.b]);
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
            float change = SolveRow(row, motion[row.a], motion[row.b], 0, row.upper);
            residual = std::max(residual, change * change);
        }
        for (size_t i = 0; i < _frictions.size(); ++i) {
            float normal = _contacts[i].applied;
            if (normal > 0) {
                Row& row = _frictions[i];
                float limit = row.friction * normal;
                float change = SolveRow(row, motion[row.a], motion[row.b], -limit, limit);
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
        const Body& body = _bodies[slot];
        const Motion& m = _motion[slot];
        btRigidBody* rb = body.rb;
        if (info.m_splitImpulse) {
            btTransform moved = rb->getWorldTransform();
            if (m.px != 0 || m.py != 0 || m.pw != 0) {
                btTransformUtil::integrateTransform(rb->getWorldTransform(), btVector3(m.px, m.py, 0),
                                                    btVector3(0, 0, m.pw) * info.m_splitImpulseTurnErp,
                                                    info.m_timeStep, moved);
            }
            rb->setWorldTransform(moved);
        }
        rb->setLinearVelocity(body.linear + btVector3(m.vx, m.vy, 0) + body.forceImpulse);
        rb->setAngularVelocity(body.angular + btVector3(0, 0, m.w) + body.torqueImpulse);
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
    _points.clear();
}

btScalar PlanarContactSolver::solveGroup(btCollisionObject** bodies, int numBodies,
                                         btPersistentManifold** manifolds, int numManifolds,
                                         btTypedConstraint** constraints, int numConstraints,
                                         const btContactSolverInfo& info, btIDebugDraw* debugDrawer,
                                         btDispatcher* dispatcher) {
    bool covered = Covers(info, numConstraints) && TakeBodies(bodies, numBodies, info);
    for (int i = 0; covered && i < numManifolds; ++i) {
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
