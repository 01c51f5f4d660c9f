#pragma once
// What one contact point's two rows (along the normal, and the friction along the sliding direction) are
// made of, for the planar contact solver. Internal to the physics module; shared with its tests, which
// check that the short form for flat sides gives the numbers of the general one.

#include "engine/physics/PlanarContactSolver.h"

#include <BulletDynamics/ConstraintSolver/btContactSolverInfo.h>
#include <LinearMath/btVector3.h>

namespace engine::planar_terms {

using Side = PlanarContactSolver::Side;
using Half = PlanarContactSolver::Half;
using Vec = PlanarContactSolver::Vec;

inline Vec ToVec(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btVector3 ToBullet(const Vec& v) {
    return {v.x, v.y, v.z};
}
inline Vec operator+(const Vec& a, const Vec& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline Vec operator-(const Vec& a, const Vec& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline Vec operator-(const Vec& a) {
    return {-a.x, -a.y, -a.z};
}
inline Vec operator*(const Vec& a, btScalar s) {
    return {a.x * s, a.y * s, a.z * s};
}
inline btScalar Dot(const Vec& a, const Vec& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline Vec Cross(const Vec& a, const Vec& b) {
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

// What a point's two rows are made of: each side's part along the normal and along the friction
// direction, and the relative velocity along each (this step's forces included, and for friction the
// torques left out, as Bullet has it).
struct PointTerms {
    Half ha, hb;
    btScalar approach = 0;
    Vec dir;
    Half fa, fb;
    btScalar slide = 0;
};

// Friction acts along the sliding direction, or along a fixed tangent when nothing slides.
inline Vec FrictionDirection(const Vec& sliding, const Vec& n, const btContactSolverInfo& info) {
    const btScalar slidingSquared = Dot(sliding, sliding);
    if (!(info.m_solverMode & SOLVER_DISABLE_VELOCITY_DEPENDENT_FRICTION_DIRECTION) &&
        slidingSquared > SIMD_EPSILON) {
        return sliding * (btScalar(1) / btSqrt(slidingSquared));
    }
    btVector3 dir1, dir2;
    btPlaneSpace1(ToBullet(n), dir1, dir2);
    return ToVec(dir1);
}

inline PointTerms GeneralTerms(const Side& a, const Side& b, const Vec& r1, const Vec& r2, const Vec& n,
                               const btContactSolverInfo& info) {
    // Static sides have zero velocities throughout, so the sums below need no test for them.
    PointTerms t;
    t.ha = HalfOf(a, r1, n);
    t.hb = HalfOf(b, r2, -n);
    t.approach = Dot(n, a.linearWithForce) + Dot(t.ha.axis, a.angularWithTorque) - Dot(n, b.linearWithForce) +
                 Dot(t.hb.axis, b.angularWithTorque);
    const Vec velocity = (a.linearWithForce + Cross(a.angularWithTorque, r1)) -
                         (b.linearWithForce + Cross(b.angularWithTorque, r2));
    t.dir = FrictionDirection(velocity - n * Dot(n, velocity), n, info);
    t.fa = HalfOf(a, r1, t.dir);
    t.fb = HalfOf(b, r2, -t.dir);
    t.slide = Dot(t.dir, a.linearWithForce) + Dot(t.fa.axis, a.angular) - Dot(t.dir, b.linearWithForce) +
              Dot(t.fb.axis, b.angular);
    return t;
}

// A flat side's part of a row along the in-plane direction (dx, dy): only the spin about z counts.
[[gnu::always_inline]] inline Half FlatHalf(const Side& side, const Vec& r, btScalar dx, btScalar dy) {
    Half half;
    if (!side.rb) {
        return half;
    }
    half.axis.z = r.x * dy - r.y * dx;
    half.spin = side.inverseInertiaZ.z * half.axis.z * side.spinFactor;
    half.denominator = side.inverseMass + half.spin * half.axis.z;
    return half;
}

// The same terms for an in-plane normal between two flat sides (see Side::flat), with the products that
// are zero there left out: the same numbers, in a third of the work.
inline PointTerms FlatTerms(const Side& a, const Side& b, const Vec& r1, const Vec& r2, const Vec& n,
                            const btContactSolverInfo& info) {
    PointTerms t;
    t.ha = FlatHalf(a, r1, n.x, n.y);
    t.hb = FlatHalf(b, r2, -n.x, -n.y);
    const Vec& la = a.linearWithForce;
    const Vec& lb = b.linearWithForce;
    const btScalar wa = a.angularWithTorque.z;
    const btScalar wb = b.angularWithTorque.z;
    t.approach = (n.x * la.x + n.y * la.y) + t.ha.axis.z * wa - (n.x * lb.x + n.y * lb.y) + t.hb.axis.z * wb;
    const Vec velocity{(la.x + -(wa * r1.y)) - (lb.x + -(wb * r2.y)), (la.y + wa * r1.x) - (lb.y + wb * r2.x),
                       0};
    const btScalar along = n.x * velocity.x + n.y * velocity.y;
    t.dir = FrictionDirection({velocity.x - n.x * along, velocity.y - n.y * along, 0}, n, info);
    t.fa = FlatHalf(a, r1, t.dir.x, t.dir.y);
    t.fb = FlatHalf(b, r2, -t.dir.x, -t.dir.y);
    t.slide = (t.dir.x * la.x + t.dir.y * la.y) + t.fa.axis.z * a.angular.z -
              (t.dir.x * lb.x + t.dir.y * lb.y) + t.fb.axis.z * b.angular.z;
    return t;
}

} // namespace engine::planar_terms
