#pragma once
// The passes of the planar contact solver, four rows at a time. Internal to the physics module.
//
// In Bullet's order nearly every row waits for the one before it: the points of one pair follow each
// other, and the next pair mostly shares a body with the last. Two rows that share no moving body give the
// same numbers in either order, so the rows are regrouped into waves, each row in the first wave after
// every earlier row of its two bodies. No two rows of a wave share a moving body, so four of them can be
// solved side by side, and every body still meets its rows in Bullet's order, which keeps every result bit
// for bit what the rows give one at a time. Slot 0, every side that does not move, stays zero whatever a
// row adds to it, so it orders nothing.
//
// Where the processor has no four-wide floats (the browser's build), the solver runs its rows one at a
// time instead, with the same results.

#include "engine/physics/PlanarContactSolver.h"

#include <vector>

#if defined(__SSE2__)
#define GRIDMILL_PLANAR_ROW_WAVES 1
#endif

namespace engine {

class PlanarRowWaves {
public:
    using Row = PlanarContactSolver::Row;
    using Motion = PlanarContactSolver::Motion;

    // Regroups a solve's rows (friction i belongs to contact i) for `bodies` slots of motion.
    void Build(const std::vector<Row>& contacts, const std::vector<Row>& frictions,
               const std::vector<float>& frictionCoefficients, size_t bodies);
    // One pass: every contact, then every friction whose contact pushes; returns the largest squared
    // velocity change.
    float Pass(Motion* motion);
    // The impulses that row `i` of the rows given to Build ended with.
    float ContactApplied(size_t i) const;
    float FrictionApplied(size_t i) const;

    // Four rows of one wave, each field side by side.
    struct alignas(16) Block {
        int a[4], b[4];
        float dx[4], dy[4], spinA[4], spinB[4];
        float kA0[4], kA1[4], kA2[4], kB0[4], kB1[4], kB2[4];
        float perImpulse[4], rhs[4], cfm[4], applied[4];
    };

private:
    void Place(const std::vector<Row>& rows, size_t bodies);
    static void Put(Block& block, int lane, const Row& row);
    static void Clear(Block& block, int lane);

    std::vector<int> _waveOfSlot, _wave, _waveCount, _waveStart, _next, _position;
    std::vector<Block> _contacts, _frictions;
    std::vector<float> _coefficients;
};

} // namespace engine
