#pragma once
// What one row of the planar contact solver does to the two bodies it joins. Internal to the physics
// module: shared by the row setup (warm starting) and the passes.

#include "engine/physics/PlanarContactSolver.h"

#include <algorithm>

namespace engine::planar_rows {

using Row = PlanarContactSolver::Row;
using Planar = PlanarContactSolver::Planar;
using Push = PlanarContactSolver::Push;

// The impulse that the relative velocity of two bodies' free components along a row asks for.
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
    // What does not depend on the bodies is summed first, off the chain that waits for the row before.
    const float target = r.applied + (r.rhs - r.applied * r.cfm);
    // Clamped without branches: whether a contact pushes or a friction row slips changes from row to row
    // in a pile, and a mispredicted branch costs more than the row.
    float sum = std::max(target - Along(r, a, b), lower);
    if constexpr (Bounded) {
        sum = std::min(sum, upper);
    }
    const float delta = sum - r.applied;
    r.applied = sum;
    Apply(r, delta, a, b);
    return delta * r.perImpulse;
}

// The same for the separate velocity that undoes deep overlaps.
inline float SolvePush(const Row& r, Push& p, Planar& a, Planar& b) {
    const float target = p.applied + (p.rhs - p.applied * r.cfm);
    const float sum = std::max(target - Along(r, a, b), 0.0f);
    const float delta = sum - p.applied;
    p.applied = sum;
    Apply(r, delta, a, b);
    return delta * r.perImpulse;
}

} // namespace engine::planar_rows
