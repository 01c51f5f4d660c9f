#pragma once
// What one row of the planar contact solver does to the two bodies it joins. Internal to the physics
// module: shared by the row setup (warm starting) and the passes.

#include "engine/physics/PlanarContactSolver.h"

#include <algorithm>

namespace engine::planar_rows {

using Row = PlanarContactSolver::Row;
using Planar = PlanarContactSolver::Planar;
using Push = PlanarContactSolver::Push;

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
inline float SolvePush(const Row& r, Push& p, Planar& a, Planar& b) {
    float delta = p.rhs - p.applied * r.cfm - Along(r, a, b) * r.jacInv;
    float sum = std::max(p.applied + delta, 0.0f);
    delta = sum - p.applied;
    p.applied = sum;
    Apply(r, delta, a, b);
    return delta / r.jacInv;
}

} // namespace engine::planar_rows
