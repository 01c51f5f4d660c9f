/*
 * Solves a group's contacts as small rows over per-body velocity changes when its moving bodies
 * are held to the x-y plane and to turning about z, and hands other groups to Bullet's sequential
 * impulse solver. A group passes through solveGroup: stored pairs are gathered, bodies become
 * sides, points become a contact row and a friction row, then come the position pass, the velocity
 * passes and the write-back. While a group is in work, a moving body's companion id is its index
 * into both _bodies and _motion. Impulses and solved velocities leave the solver in WriteBack, so
 * a refusal while rows are being built can still fall back to Bullet.
 */
#include "engine/physics/PlanarContactSolver.h"

#include "engine/core/Log.h"
#include "engine/physics/PlanarContactStore.h"
#include "engine/physics/PlanarPointTerms.h"
#include "engine/physics/PlanarRowMath.h"
#include "engine/physics/PlanarRowWaves.h"
#include "engine/physics/PoseIntegration.h"

#include <BulletCollision/BroadphaseCollision/btDispatcher.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <algorithm>
#include <cmath>

namespace engine {

using namespace planar_rows;
using namespace planar_terms;

namespace {

// What this solver does not reproduce; a group that asks for any of it goes to Bullet's solver.
constexpr int UnsupportedModes = SOLVER_RANDMIZE_ORDER | SOLVER_INTERLEAVE_CONTACT_AND_FRICTION_CONSTRAINTS |
                                 SOLVER_USE_2_FRICTION_DIRECTIONS | SOLVER_ENABLE_FRICTION_DIRECTION_CACHING;
// A point with its own softness, spring or friction anchor needs terms the rows do not carry, so
// one such point within the processing distance sends the whole group to Bullet.
constexpr int UnsupportedPointFlags = BT_CONTACT_FLAG_HAS_CONTACT_CFM | BT_CONTACT_FLAG_HAS_CONTACT_ERP |
                                      BT_CONTACT_FLAG_CONTACT_STIFFNESS_DAMPING |
                                      BT_CONTACT_FLAG_FRICTION_ANCHOR;
// Either kind makes friction depend on direction, while a friction row has a single coefficient
// with equal limits both ways.
constexpr int AnyAnisotropy =
    btCollisionObject::CF_ANISOTROPIC_FRICTION | btCollisionObject::CF_ANISOTROPIC_ROLLING_FRICTION;

using Side = PlanarContactSolver::Side;

bool Finite(const btVector3& v) {
    return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z());
}

// One NaN here would pass through the shared motions into other bodies' rows, so the geometry and
// the impulse used for warm starting are tested before a row is made.
bool FinitePoint(const btManifoldPoint& cp) {
    return std::isfinite(cp.getDistance()) && Finite(cp.m_normalWorldOnB) &&
           Finite(cp.getPositionWorldOnA()) && Finite(cp.getPositionWorldOnB()) &&
           std::isfinite(cp.m_appliedImpulse);
}

// The normal has no z to test, as TakeStoredPair sets it to zero.
bool FinitePoint(const StoredPoint& p) {
    return std::isfinite(p.depth) && std::isfinite(p.normalX) && std::isfinite(p.normalY) &&
           Finite(p.PositionA()) && Finite(p.PositionB()) && std::isfinite(p.applied);
}

// The velocity is that of A minus that of B along the normal, so approach is negative. With
// restitution 0.5 and threshold 1, a velocity of -4 gives 2, -0.8 gives 0 as too slow, and +4
// gives -2, which the maximum lifts to 0 so that parting bodies get no bounce.
btScalar Restitution(btScalar relativeVelocity, btScalar restitution, btScalar threshold) {
    if (std::fabs(relativeVelocity) < threshold) {
        return 0;
    }
    return std::max(btScalar(0), restitution * -relativeVelocity);
}

// Writes the unscaled direction and, from it, how much velocity a unit impulse gives each side. It
// has to run before SetEffectiveMass, because the responses must come from the direction as it was
// before scaling.
[[gnu::always_inline]] inline void Fill(Row& row, int slotA, const Side& a, const Half& ha, int slotB,
                                        const Side& b, const Half& hb, const Vec& d) {
    row.a = slotA;
    row.b = slotB;
    // A side that does not move has no velocity to read (slot 0 stays zero), so the direction can be
    // shared; the response (k) is what must be zero for it.
    row.dx = static_cast<float>(d.x);
    row.dy = static_cast<float>(d.y);
    row.spinA = static_cast<float>(ha.axis.z);
    row.spinB = static_cast<float>(hb.axis.z);
    row.kA[0] = row.dx * a.responseX;
    row.kA[1] = row.dy * a.responseY;
    row.kA[2] = static_cast<float>(ha.spin) * a.spinFactor;
    // Side B takes the opposite linear impulse. The shared direction is stored once, so the sign
    // lives in the response; for the spin it is already in the B half's own terms.
    row.kB[0] = -row.dx * b.responseX;
    row.kB[1] = -row.dy * b.responseY;
    row.kB[2] = static_cast<float>(hb.spin) * b.spinFactor;
}

// Folds the row's effective mass into its direction, once its rows' warm start is applied.
void SetEffectiveMass(Row& row, btScalar jacInv) {
    // The responses in kA and kB are left alone: they turn an impulse into velocity, which the
    // effective mass has no part in.
    const auto mass = static_cast<float>(jacInv);
    row.dx *= mass;
    row.dy *= mass;
    row.spinA *= mass;
    row.spinB *= mass;
    // Keeps the way back to the unscaled direction: with jacInv 0.5 a dx of 1 becomes 0.5 and
    // perImpulse is 2, whose product is 1 again.
    row.perImpulse = static_cast<float>(btScalar(1) / jacInv);
}

} // namespace

// One side shared by objects that neither move nor carry a velocity into their contacts. Being
// flat, it lets a flat body resting on it use FlatTerms instead of GeneralTerms.
const PlanarContactSolver::Side PlanarContactSolver::Static = [] {
    Side side;
    side.flat = true;
    return side;
}();

PlanarContactSolver::PlanarContactSolver() : _waves(std::make_unique<PlanarRowWaves>()) {}
// Destroying the owned PlanarRowWaves takes its full definition, which this file includes.
PlanarContactSolver::~PlanarContactSolver() = default;

// The tests that need no look at the bodies, made first so that a group with a joint or an
// unsupported mode is refused before TakeBodies changes anything.
bool PlanarContactSolver::Covers(const btContactSolverInfo& info, int numConstraints) const {
    return numConstraints == 0 && (info.m_solverMode & UnsupportedModes) == 0;
}

// Gives each body with mass a side and a slot, or refuses the group at the first one free to leave
// the plane. A refusal may leave some bodies already taken; solveGroup then calls Clear, which
// resets their ids.
bool PlanarContactSolver::TakeBodies(btCollisionObject** bodies, int numBodies,
                                     const btContactSolverInfo& info) {
    // Slot 0 is kept for what does not move, so real bodies start at 1.
    _bodies.resize(1);
    for (int i = 0; i < numBodies; ++i) {
        // Bodies passed over below keep -1, so SideOf goes on to its tests for static and
        // kinematic objects.
        bodies[i]->setCompanionId(-1);
    }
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
        TakeBody(rb, info);
    }
    return true;
}

// Records a body's velocity both before and after this step's forces, with its response to
// impulses. The forces are added in here rather than in the rows, and WriteBack adds the solved
// change on top.
void PlanarContactSolver::TakeBody(btRigidBody* rb, const btContactSolverInfo& info) {
    if (!Finite(rb->getLinearVelocity()) || !Finite(rb->getAngularVelocity()) ||
        !Finite(rb->getTotalForce()) || !Finite(rb->getTotalTorque())) {
        if (_refusedBodies++ == 0) {
            Log::Warning("Physics: a body came to the contact solver with a velocity or force that is not "
                         "finite; it is brought to rest");
        }
        rb->setLinearVelocity(btVector3(0, 0, 0));
        rb->setAngularVelocity(btVector3(0, 0, 0));
        // The forces must go as well, or they would bring the bad value back through the impulses
        // worked out below.
        rb->clearForces();
    }
    const btVector3& lf = rb->getLinearFactor();
    const btVector3& af = rb->getAngularFactor();
    const btScalar dt = info.m_timeStep;
    // These are velocity changes, not impulses: a force of 12 on a mass of 2 over 1/60 s gives 12
    // * 0.5 / 60 = 0.1.
    btVector3 forceImpulse = rb->getTotalForce() * rb->getInvMass() * dt;
    btVector3 torqueImpulse = rb->getTotalTorque() * rb->getInvInertiaTensorWorld() * dt;
    if (rb->getFlags() & BT_ENABLE_GYROSCOPIC_FORCE_EXPLICIT) {
        btVector3 gyro = rb->computeGyroscopicForceExplicit(info.m_maxGyroscopicForce);
        torqueImpulse -= gyro * rb->getInvInertiaTensorWorld() * dt;
    }
    // The explicit form above is a torque and needs the inverse inertia and the time step; the two
    // implicit forms are added as they come, as changes of angular velocity.
    if (rb->getFlags() & BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_WORLD) {
        torqueImpulse += rb->computeGyroscopicImpulseImplicit_World(dt);
    }
    if (rb->getFlags() & BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY) {
        torqueImpulse += rb->computeGyroscopicImpulseImplicit_Body(dt);
    }
    // Growing the vector may move the sides, so all bodies are taken before SideOf hands out
    // pointers into it.
    Side& side = _bodies.emplace_back();
    side.rb = rb;
    side.slot = static_cast<int>(_bodies.size()) - 1;
    side.planar = true;
    // The velocity without forces is kept apart because AddPoint takes the bounce from it.
    side.linear = ToVec(rb->getLinearVelocity());
    side.angular = ToVec(rb->getAngularVelocity());
    side.linearWithForce = ToVec(rb->getLinearVelocity() + forceImpulse);
    side.angularWithTorque = ToVec(rb->getAngularVelocity() + torqueImpulse);
    side.inverseInertiaZ = ToVec(rb->getInvInertiaTensorWorld()[2]);
    side.inverseMass = rb->getInvMass();
    // The linear factor counts squared: 0 and 1 stay as they are, while 0.5 leaves a quarter of
    // the response along that axis.
    side.responseX = static_cast<float>(rb->getInvMass() * lf.x() * lf.x());
    side.responseY = static_cast<float>(rb->getInvMass() * lf.y() * lf.y());
    side.spinFactor = static_cast<float>(af.z());
    side.origin = ToVec(rb->getWorldTransform().getOrigin());
    // Bullet's own test for a body that a contact cannot move.
    side.stuck = (rb->getInvMass() * lf).fuzzyZero();
    // Exact zeros are asked for, since the flat terms are chosen on this flag: any speed along z,
    // turn about x or y, or coupling of those turns into z sends the body's contacts through
    // GeneralTerms.
    side.flat = side.linear.z == 0 && side.linearWithForce.z == 0 && side.angular.x == 0 &&
                side.angular.y == 0 && side.angularWithTorque.x == 0 && side.angularWithTorque.y == 0 &&
                side.inverseInertiaZ.x == 0 && side.inverseInertiaZ.y == 0;
    rb->setCompanionId(side.slot);
}

// The side a manifold's object plays, or null when the group cannot be solved here (a moving body that is
// not one of the group's bodies).
const PlanarContactSolver::Side* PlanarContactSolver::SideOf(const btCollisionObject& object) {
    // An id alone proves nothing, as an object outside the group may carry an old one. It counts
    // when it is in range and that slot holds this very object.
    const int slot = object.getCompanionId();
    if (slot > 0 && slot < static_cast<int>(_bodies.size()) &&
        _bodies[static_cast<size_t>(slot)].rb == &object) {
        return &_bodies[static_cast<size_t>(slot)];
    }
    if (object.hasAnisotropicFriction(AnyAnisotropy)) {
        return nullptr;
    }
    const btRigidBody* rb = btRigidBody::upcast(&object);
    // Bullet takes a body whose bounds went astray out of the simulation; it stays where it is.
    if (!rb || object.getActivationState() == DISABLE_SIMULATION) {
        return &Static;
    }
    if (rb->getInvMass() != 0) {
        return nullptr;
    }
    if (!rb->isKinematicObject()) {
        return &Static;
    }
    // Room for two a manifold is reserved, so the sides already handed out stay where they are.
    Side& side = _kinematic.emplace_back();
    // Nothing is written through this pointer, as WriteBack goes over _bodies and not _kinematic.
    // The velocities are copied because a kinematic body, though no contact moves it, still
    // carries its speed into the contacts. The same body gets a fresh side for each manifold or
    // stored pair it is in.
    side.rb = const_cast<btRigidBody*>(rb);
    side.linear = side.linearWithForce = ToVec(rb->getLinearVelocity());
    side.angular = side.angularWithTorque = ToVec(rb->getAngularVelocity());
    side.inverseMass = rb->getInvMass();
    side.origin = ToVec(rb->getWorldTransform().getOrigin());
    return &side;
}

// The rows of one manifold; false when it is not this solver's.
bool PlanarContactSolver::TakeManifold(btPersistentManifold& manifold, const btContactSolverInfo& info) {
    const Side* a = SideOf(*manifold.getBody0());
    const Side* b = SideOf(*manifold.getBody1());
    if (!a || !b) {
        return false;
    }
    // Neither side can be moved by a contact, so there is nothing to solve, yet the group stays
    // covered.
    if (a->stuck && b->stuck) {
        return true;
    }
    for (int j = 0; j < manifold.getNumContacts(); ++j) {
        btManifoldPoint& cp = manifold.getContactPoint(j);
        if (!FinitePoint(cp)) {
            // A bad point is dropped and counted instead of refusing the group, so the manifold's
            // other points still hold the bodies.
            ++_refusedPoints;
            continue;
        }
        if (cp.getDistance() > manifold.getContactProcessingThreshold()) {
            continue;
        }
        // Tested after the distance, so a point too far away to be solved does not send the group
        // to Bullet. Rolling friction would need a row of its own.
        if ((cp.m_contactPointFlags & UnsupportedPointFlags) || cp.m_combinedRollingFriction > 0) {
            return false;
        }
        // A static side's offsets are never used (it has no spin to take), so its origin is left at zero.
        Contact c;
        c.positionA = ToVec(cp.getPositionWorldOnA());
        c.positionB = ToVec(cp.getPositionWorldOnB());
        c.normal = ToVec(cp.m_normalWorldOnB);
        c.depth = cp.getDistance();
        c.friction = cp.m_combinedFriction;
        c.restitution = cp.m_combinedRestitution;
        c.applied = cp.m_appliedImpulse;
        // These point into the manifold itself and are written in WriteBack, so its points must
        // stay in place until then.
        c.appliedOut = &cp.m_appliedImpulse;
        c.lateralOut = &cp.m_appliedImpulseLateral1;
        AddPoint(*a, *b, c, info);
    }
    return true;
}

// The stored pairs that Bullet's islands would hand over with the group, as for the manifolds.
void PlanarContactSolver::GatherStored(btDispatcher& dispatcher) {
    // Gathered before the group is known to be covered, because both ways need the list:
    // TakeStored makes rows from it and SolveWithBullet lends its pairs out.
    _storedSlots.clear();
    if (!_store) {
        return;
    }
    _store->ForEachTouching([&](const StoredPair& pair, int slot) {
        // A pair is left out when both bodies sleep; one awake body is enough to keep it. The
        // group's own bodies are not consulted, so a pair with a moving body from outside makes
        // SideOf return null later and the group is refused.
        if ((pair.a->getActivationState() != ISLAND_SLEEPING ||
             pair.b->getActivationState() != ISLAND_SLEEPING) &&
            dispatcher.needsResponse(pair.a, pair.b)) {
            _storedSlots.push_back(slot);
        }
    });
}

bool PlanarContactSolver::TakeStored(const btContactSolverInfo& info) {
    for (int slot : _storedSlots) {
        if (!TakeStoredPair(slot, info)) {
            return false;
        }
    }
    return true;
}

// Follows the rules of TakeManifold, except that friction, restitution, rolling friction and the
// processing distance belong to the pair, so rolling friction refuses the group before any point
// is looked at.
bool PlanarContactSolver::TakeStoredPair(int slot, const btContactSolverInfo& info) {
    const StoredPair& pair = _store->Pair(slot);
    const Side* a = SideOf(*pair.a);
    const Side* b = SideOf(*pair.b);
    if (!a || !b || pair.rollingFriction > 0) {
        return false;
    }
    if (a->stuck && b->stuck) {
        return true;
    }
    StoredPoint* points = _store->Points(slot);
    for (int j = 0; j < pair.count; ++j) {
        StoredPoint& p = points[j];
        if (!FinitePoint(p)) {
            ++_refusedPoints;
            continue;
        }
        if (p.depth > pair.processing) {
            continue;
        }
        Contact c;
        c.positionA = {p.positionA[0], p.positionA[1], p.positionA[2]};
        c.positionB = {p.positionB[0], p.positionB[1], p.positionB[2]};
        c.normal = {p.normalX, p.normalY, 0};
        c.depth = p.depth;
        c.friction = pair.friction;
        c.restitution = pair.restitution;
        c.applied = p.applied;
        // Points into the store, which must not move its points before WriteBack.
        c.appliedOut = &p.applied;
        c.lateralOut = &p.lateral1;
        AddPoint(*a, *b, c, info);
    }
    return true;
}

// Adds one contact row and one friction row at the same index, with the friction coefficient and
// the output pointers alongside. Pass and WriteBack pair them by that index, so the four arrays
// must grow together. The target velocities come from the sides and not from _motion, so warm
// starting earlier points does not change them.
void PlanarContactSolver::AddPoint(const Side& a, const Side& b, const Contact& c,
                                   const btContactSolverInfo& info) {
    const Vec r1 = c.positionA - a.origin;
    const Vec r2 = c.positionB - b.origin;
    const Vec& n = c.normal;
    const btScalar invDt = btScalar(1) / info.m_timeStep;
    const btScalar cfm = info.m_globalCfm * invDt;
    // The short form holds when both sides are flat and the normal lies in the plane; one tilted
    // normal or one side that is not flat takes the general form.
    const PointTerms t =
        a.flat && b.flat && n.z == 0 ? FlatTerms(a, b, r1, r2, n, info) : GeneralTerms(a, b, r1, r2, n, info);

    // The contact: no pull, as hard a push as it takes.
    Row& contact = _contacts.emplace_back();
    Fill(contact, a.slot, a, t.ha, b.slot, b, t.hb, n);
    // The effective mass along the normal: with denominators 1 and 1, m_sor 1 and no cfm it is
    // 0.5, so closing at 4 takes an impulse of 2.
    btScalar jacInv = info.m_sor / (t.ha.denominator + t.hb.denominator + cfm);
    // Without restitution (the usual case) the velocity of approach does not matter.
    btScalar restitution = 0;
    if (c.restitution != 0) {
        // Uses the velocities from before this step's forces, so the speed gravity adds within the
        // step does not feed the bounce.
        Vec pointVelocity = (a.linear + Cross(a.angular, r1)) - (b.linear + Cross(b.angular, r2));
        restitution = Restitution(Dot(n, pointVelocity), c.restitution, info.m_restitutionVelocityThreshold);
    }
    if (info.m_solverMode & SOLVER_USE_WARMSTARTING) {
        // The impulse is recorded in the row and applied to the motions together; the passes build
        // on both, so they must agree. An impulse of 2 with a factor of 0.85 starts at 1.7. The
        // friction row below gets no such start.
        contact.applied = static_cast<float>(c.applied * info.m_warmstartingFactor);
        Apply(contact, contact.applied, _motion[static_cast<size_t>(a.slot)].velocity,
              _motion[static_cast<size_t>(b.slot)].velocity);
    }
    // Depth is negative in overlap, and the slop is overlap left uncorrected: -0.03 with a slop of
    // 0.01 counts as -0.02.
    btScalar penetration = c.depth + info.m_linearSlop;
    btScalar positionalError = 0;
    btScalar velocityError = restitution - t.approach;
    if (penetration > 0) {
        // A gap may be closed within the step, so that much approach is let through: a gap of 0.01
        // at 1/60 s allows a speed of 0.6 before the contact pushes back.
        velocityError -= penetration * invDt;
    } else {
        // An overlap is undone in part each step: 0.02 with m_erp2 0.2 at 1/60 s asks for 0.02 *
        // 0.2 * 60 = 0.24 of parting speed.
        positionalError = -penetration * info.m_erp2 * invDt;
    }
    btScalar penetrationImpulse = positionalError * jacInv;
    btScalar velocityImpulse = velocityError * jacInv;
    // A shallow overlap is corrected through the velocity, a deep one through a separate push.
    // With a threshold of -0.04, -0.02 stays in the row and -0.06 goes to PushApart, so that its
    // correction does not end up as speed.
    if (!info.m_splitImpulse || penetration > info.m_splitImpulsePenetrationThreshold) {
        contact.rhs = static_cast<float>(penetrationImpulse + velocityImpulse);
    } else {
        contact.rhs = static_cast<float>(velocityImpulse);
        if (penetrationImpulse != 0) {
            // The contact is named by index, since _contacts may move its rows as it grows.
            _pushes.push_back({_contacts.size() - 1, static_cast<float>(penetrationImpulse), 0});
        }
    }
    // Must come after the warm start and before any pass, as the passes work with the scaled
    // direction.
    SetEffectiveMass(contact, jacInv);
    contact.cfm = static_cast<float>(cfm * jacInv);

    Row& friction = _frictions.emplace_back();
    Fill(friction, a.slot, a, t.fa, b.slot, b, t.fb, t.dir);
    // No cfm here: it softens the contact row alone.
    btScalar frictionJacInv = info.m_sor / (t.fa.denominator + t.fb.denominator);
    SetEffectiveMass(friction, frictionJacInv);
    // Aims to stop the sliding entirely. How much of that is allowed is settled in Pass, from the
    // impulse the contact carries at that moment.
    friction.rhs = static_cast<float>(-t.slide * frictionJacInv);
    _frictionCoefficients.push_back(static_cast<float>(c.friction));
    _points.push_back({c.appliedOut, c.lateralOut});
}

// The separate position pass: only deep overlaps take it, a handful at most.
void PlanarContactSolver::PushApart(const btContactSolverInfo& info) {
    // Works on the push part of the motions, which WriteBack turns into a change of pose, so the
    // velocity passes neither see it nor depend on its order.
    if (!info.m_splitImpulse || _pushes.empty()) {
        return;
    }
    for (int iteration = 0; iteration < info.m_numIterations; ++iteration) {
        float residual = 0;
        for (Push& push : _pushes) {
            const Row& row = _contacts[push.row];
            const float change = SolvePush(row, push, _motion[static_cast<size_t>(row.a)].push,
                                           _motion[static_cast<size_t>(row.b)].push);
            residual = std::max(residual, change * change);
        }
        if (residual <= info.m_leastSquaresResidualThreshold) {
            break;
        }
    }
}

// Runs passes until the largest squared change falls to the threshold or the iterations run out.
// The test follows the pass, so the last pass counts too. The rows must be complete by now, warm
// start included.
void PlanarContactSolver::SolveVelocities(const btContactSolverInfo& info) {
#if defined(GRIDMILL_PLANAR_ROW_WAVES)
    _waves->Build(_contacts, _frictions, _frictionCoefficients, _bodies.size());
    for (int iteration = 0; iteration < info.m_numIterations; ++iteration) {
        if (_waves->Pass(_motion.data()) <= info.m_leastSquaresResidualThreshold) {
            break;
        }
    }
    // The passes kept their impulses in _waves, while WriteBack reads them from the rows, so they
    // are copied back.
    for (size_t i = 0; i < _contacts.size(); ++i) {
        _contacts[i].applied = _waves->ContactApplied(i);
        _frictions[i].applied = _waves->FrictionApplied(i);
    }
#else
    for (int iteration = 0; iteration < info.m_numIterations; ++iteration) {
        if (Pass() <= info.m_leastSquaresResidualThreshold) {
            break;
        }
    }
#endif
}

// One pass: the contacts, then the frictions, as Bullet orders them; returns the largest squared velocity
// change.
float PlanarContactSolver::Pass() {
    // Each row works on the velocities the row before it left, so the order of the rows is part of
    // the result.
    Motion* motion = _motion.data();
    float residual = 0;
    for (Row& row : _contacts) {
        const float change = SolveRow<false>(row, motion[row.a].velocity, motion[row.b].velocity, 0, 0);
        residual = std::max(residual, change * change);
    }
    for (size_t i = 0; i < _frictions.size(); ++i) {
        // The friction limit follows the contact's impulse as it stands after this pass's
        // contacts: with a coefficient of 0.5 and an impulse of 4, friction may reach 2 either
        // way. A contact that carries nothing has its friction row skipped for the pass.
        const float normal = _contacts[i].applied;
        if (normal > 0) {
            Row& row = _frictions[i];
            const float limit = _frictionCoefficients[i] * normal;
            const float change =
                SolveRow<true>(row, motion[row.a].velocity, motion[row.b].velocity, -limit, limit);
            residual = std::max(residual, change * change);
        }
    }
    return residual;
}

// Hands the impulses back to the points, for the next step's warm start, and the results to the
// bodies. Kinematic and static sides are not in _bodies, so they are left untouched.
void PlanarContactSolver::WriteBack(const btContactSolverInfo& info) {
    if (info.m_solverMode & SOLVER_USE_WARMSTARTING) {
        for (size_t i = 0; i < _points.size(); ++i) {
            *_points[i].applied = _contacts[i].applied;
            *_points[i].lateral = _frictions[i].applied;
        }
    }
    for (size_t slot = 1; slot < _bodies.size(); ++slot) {
        const Side& body = _bodies[slot];
        const Motion& m = _motion[slot];
        btRigidBody* rb = body.rb;
        if (info.m_splitImpulse) {
            btTransform moved = rb->getWorldTransform();
            // A body without a push skips the integration and is given the pose it already has.
            if (m.push.x != 0 || m.push.y != 0 || m.push.w != 0) {
                moved =
                    IntegratePose(rb->getWorldTransform(), btVector3(m.push.x, m.push.y, 0),
                                  btVector3(0, 0, m.push.w) * info.m_splitImpulseTurnErp, info.m_timeStep);
            }
            rb->setWorldTransform(moved);
        }
        const Vec& linear = body.linearWithForce;
        const Vec& angular = body.angularWithTorque;
        // The base already holds this step's forces. Adding 0.0f where nothing was solved leaves a
        // value alone except that it turns a negative zero into a positive one.
        rb->setLinearVelocity(btVector3(linear.x + m.velocity.x, linear.y + m.velocity.y, linear.z + 0.0f));
        rb->setAngularVelocity(btVector3(angular.x + 0.0f, angular.y + 0.0f, angular.z + m.velocity.w));
        rb->setCompanionId(-1);
    }
}

// Empties the group's data but keeps slot 0. _storedSlots is left alone because the fallback still
// needs it right after this call. After a planar solve numBodies is 0, as WriteBack has already
// reset the ids.
void PlanarContactSolver::Clear(btCollisionObject** bodies, int numBodies) {
    for (int i = 0; i < numBodies; ++i) {
        bodies[i]->setCompanionId(-1);
    }
    _bodies.resize(1);
    _kinematic.clear();
    _contacts.clear();
    _frictions.clear();
    _frictionCoefficients.clear();
    _points.clear();
    _pushes.clear();
}

// Bullet's solver knows manifolds and not the store, so each stored pair is lent to a temporary
// manifold for the solve and its results are taken back afterwards.
btScalar PlanarContactSolver::SolveWithBullet(btCollisionObject** bodies, int numBodies,
                                              btPersistentManifold** manifolds, int numManifolds,
                                              btTypedConstraint** constraints, int numConstraints,
                                              const btContactSolverInfo& info, btIDebugDraw* debugDrawer,
                                              btDispatcher* dispatcher) {
    if (_storedSlots.empty()) {
        return btSequentialImpulseConstraintSolver::solveGroup(bodies, numBodies, manifolds, numManifolds,
                                                               constraints, numConstraints, info, debugDrawer,
                                                               dispatcher);
    }
    _lent.clear();
    // Pointers to these manifolds go into _withLent, so the vector must not grow past its room and
    // move them.
    _lent.reserve(_storedSlots.size());
    _withLent.assign(manifolds, manifolds + numManifolds);
    for (int slot : _storedSlots) {
        const StoredPair& pair = _store->Pair(slot);
        btPersistentManifold& lent =
            _lent.emplace_back(pair.a, pair.b, 0, gContactBreakingThreshold, pair.processing);
        _store->Lend(slot, lent);
        _withLent.push_back(&lent);
    }
    const btScalar residual = btSequentialImpulseConstraintSolver::solveGroup(
        bodies, numBodies, _withLent.data(), static_cast<int>(_withLent.size()), constraints, numConstraints,
        info, debugDrawer, dispatcher);
    // _lent was filled in the order of _storedSlots, so the same index joins a slot to its
    // manifold.
    for (size_t i = 0; i < _storedSlots.size(); ++i) {
        _store->Absorb(_storedSlots[i], _lent[i]);
    }
    _storedSlots.clear();
    return residual;
}

btScalar PlanarContactSolver::solveGroup(btCollisionObject** bodies, int numBodies,
                                         btPersistentManifold** manifolds, int numManifolds,
                                         btTypedConstraint** constraints, int numConstraints,
                                         const btContactSolverInfo& info, btIDebugDraw* debugDrawer,
                                         btDispatcher* dispatcher) {
    GatherStored(*dispatcher);
    bool covered = Covers(info, numConstraints) && TakeBodies(bodies, numBodies, info);
    if (covered) {
        // A motion for every body, at zero; slot 0 stands for everything the solver does not move.
        _motion.assign(_bodies.size(), Motion{});
        // SideOf may add a kinematic side for both objects of a pair: 3 manifolds and 2 stored
        // pairs need room for 10. Without the room, a second side could move the first while
        // AddPoint still needs it.
        _kinematic.reserve(2 * (static_cast<size_t>(numManifolds) + _storedSlots.size()));
        for (int i = 0; i < numManifolds && covered; ++i) {
            covered = TakeManifold(*manifolds[i], info);
        }
        covered = covered && TakeStored(info);
    }
    if (!covered) {
        // Rows made so far are dropped and the ids reset before Bullet runs, since its solver
        // keeps its own body indices in the companion ids.
        Clear(bodies, numBodies);
        ++_fallbackGroups;
        return SolveWithBullet(bodies, numBodies, manifolds, numManifolds, constraints, numConstraints, info,
                               debugDrawer, dispatcher);
    }
    PushApart(info);
    SolveVelocities(info);
    WriteBack(info);
    Clear(bodies, 0);
    ++_planarGroups;
    // The planar way reports no residual to the caller.
    return 0;
}

} // namespace engine
