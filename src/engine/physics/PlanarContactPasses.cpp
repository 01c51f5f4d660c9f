// The passes of the planar contact solver: row setup set by set, the separate position pass, the velocity
// passes, and the results going back to the bodies.

#include "engine/core/StdCompat.h"
#include "engine/core/TaskPool.h"
#include "engine/physics/PlanarContactSolver.h"
#include "engine/physics/PlanarRowMath.h"

#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>
#include <LinearMath/btTransformUtil.h>

#include <algorithm>
#include <cstdint>

namespace engine {

using namespace planar_rows;

namespace {

// Rows per thread below which another thread costs more in waiting than it saves.
constexpr size_t RowsPerPart = 1000;
constexpr size_t BodiesPerPart = 512;
// Sets a thread takes at a time: a pass takes the rows of two in turn.
constexpr size_t SetsATurn = 2;

// Residuals are never negative, and non-negative floats order as their bits do: the largest of a pass
// is kept as bits in an atomic.
void RaiseTo(std::atomic<std::uint32_t>& largest, float value) {
    const std::uint32_t bits = BitCast<std::uint32_t>(value);
    std::uint32_t seen = largest.load(std::memory_order_relaxed);
    while (seen < bits && !largest.compare_exchange_weak(seen, bits, std::memory_order_relaxed)) {
    }
}

} // namespace

// A stage is a phase of the setup or of one pass. Its sets are taken `take` at a time. Each thread first
// takes the sets it took in the stages before (the same ones in every stage and every step, so their rows
// stay in its cache), then any set nobody has taken yet (the sets share no body, so who solves which
// changes nothing), and then waits until every set of the stage is done, not for the other threads: a
// thread the system has put aside holds nobody up unless it is in the middle of a set.
template <class Each>
void PlanarContactSolver::RunStage(size_t stage, size_t phase, size_t take, Each&& each) {
    const size_t first = _phaseStart[phase];
    const size_t count = _phaseStart[phase + 1] - first;
    const size_t units = (count + take - 1) / take;
    Stage& s = _stageState[stage];
    auto run = [&](size_t unit) {
        const std::uint64_t bit = std::uint64_t(1) << unit;
        if ((s.claimed.load(std::memory_order_relaxed) & bit) ||
            (s.claimed.fetch_or(bit, std::memory_order_relaxed) & bit)) {
            return;
        }
        const size_t k = unit * take;
        const size_t taken = std::min(take, count - k);
        each(first + k, taken);
        s.done.fetch_add(taken, std::memory_order_release);
    };
    const auto parts = static_cast<size_t>(_solveParts);
    for (size_t unit = static_cast<size_t>(TaskPool::CurrentThread()) % parts; unit < units; unit += parts) {
        run(unit);
    }
    for (size_t unit = 0; unit < units; ++unit) {
        run(unit);
    }
    WaitUntil(s.done, count);
}

void PlanarContactSolver::SolvePart(const btContactSolverInfo& info) {
    const size_t phases = _phaseStart.size() - 1;
    // Phase by phase, as warm starting moves the bodies just as a pass does.
    for (size_t phase = 0; phase < phases; ++phase) {
        RunStage(phase, phase, SetsATurn, [&](size_t index, size_t taken) {
            for (size_t k = index; k < index + taken; ++k) {
                if (!TakeSet(_sets[k], info)) {
                    _uncovered.store(true, std::memory_order_relaxed);
                }
            }
        });
    }
    if (_uncovered.load(std::memory_order_relaxed)) {
        return;
    }
    // The separate velocities, which no other pass reads or writes: one part takes them.
    if (!_pushTaken.exchange(true, std::memory_order_relaxed)) {
        PushApart(info);
    }
    for (int iteration = 0; iteration < info.m_numIterations; ++iteration) {
        std::atomic<std::uint32_t>& largest = _largestChange[static_cast<size_t>(iteration)];
        for (size_t phase = 0; phase < phases; ++phase) {
            const size_t stage = (static_cast<size_t>(iteration) + 1) * phases + phase;
            // Two sets at a time, their rows taken in turn: the rows of one set mostly wait on the row
            // before (they share a body), and a row of the other set fills the wait.
            RunStage(stage, phase, SetsATurn, [&](size_t index, size_t taken) {
                RaiseTo(largest, SolveSets(_sets[index], taken > 1 ? &_sets[index + 1] : nullptr));
            });
        }
        // Every set of the pass is done, so every part reads the same largest change and all stop after
        // the same pass.
        if (BitCast<float>(largest.load(std::memory_order_relaxed)) <= info.m_leastSquaresResidualThreshold) {
            break;
        }
    }
}

// The separate position pass, on one thread: only deep overlaps take it, a handful at most.
void PlanarContactSolver::PushApart(const btContactSolverInfo& info) {
    if (!info.m_splitImpulse) {
        return;
    }
    Motion* motion = _motion.data();
    for (int iteration = 0; iteration < info.m_numIterations; ++iteration) {
        float residual = 0;
        bool any = false;
        for (RowSet& set : _sets) {
            for (Push& push : set.pushes) {
                const Row& row = set.contacts[push.row];
                float change = SolvePush(row, push, motion[row.a].push, motion[row.b].push);
                residual = std::max(residual, change * change);
                any = true;
            }
        }
        if (!any || residual <= info.m_leastSquaresResidualThreshold) {
            break;
        }
    }
}

// One pass over a set: its contacts, then its frictions, as Bullet orders them; returns the largest
// squared velocity change. Sets share no body, so taking the rows of two in turn changes nothing.
float PlanarContactSolver::SolveSets(RowSet& one, RowSet* other) {
    Motion* motion = _motion.data();
    float residual = 0;
    auto contact = [&](Row& row) {
        const float change = SolveRow<false>(row, motion[row.a].velocity, motion[row.b].velocity, 0, 0);
        residual = std::max(residual, change * change);
    };
    auto friction = [&](RowSet& set, size_t i) {
        const float normal = set.contacts[i].applied;
        if (normal > 0) {
            Row& row = set.frictions[i];
            const float limit = set.frictionCoefficients[i] * normal;
            const float change =
                SolveRow<true>(row, motion[row.a].velocity, motion[row.b].velocity, -limit, limit);
            residual = std::max(residual, change * change);
        }
    };
    const size_t rows = std::max(one.contacts.size(), other ? other->contacts.size() : 0);
    const size_t both = other ? std::min(one.contacts.size(), other->contacts.size()) : 0;
    RowSet& longer = one.contacts.size() == rows ? one : *other;
    for (size_t i = 0; i < both; ++i) {
        contact(one.contacts[i]);
        contact(other->contacts[i]);
    }
    for (size_t i = both; i < rows; ++i) {
        contact(longer.contacts[i]);
    }
    for (size_t i = 0; i < both; ++i) {
        friction(one, i);
        friction(*other, i);
    }
    for (size_t i = both; i < rows; ++i) {
        friction(longer, i);
    }
    return residual;
}

bool PlanarContactSolver::Solve(const btContactSolverInfo& info) {
    // Two rows a manifold, roughly: enough to tell whether the pile is worth the threads.
    const int parts = _pool && _strips > 1 ? _pool->PartsFor(2 * _plan.size(), RowsPerPart) : 1;
    _solveParts = parts;
    _mostParts = std::max(_mostParts, parts);
    const auto iterations = static_cast<size_t>(std::max(info.m_numIterations, 0));
    const size_t stages = (iterations + 1) * (_phaseStart.size() - 1);
    if (_stages < stages) {
        _stageState = std::make_unique<Stage[]>(stages);
        _stages = stages;
    }
    for (size_t stage = 0; stage < stages; ++stage) {
        _stageState[stage].claimed.store(0, std::memory_order_relaxed);
        _stageState[stage].done.store(0, std::memory_order_relaxed);
    }
    if (_largestChange.size() < iterations) {
        _largestChange = std::vector<std::atomic<std::uint32_t>>(iterations);
    }
    for (std::atomic<std::uint32_t>& largest : _largestChange) {
        largest.store(0, std::memory_order_relaxed);
    }
    _uncovered.store(false, std::memory_order_relaxed);
    _pushTaken.store(false, std::memory_order_relaxed);
    if (parts == 1) {
        SolvePart(info);
    } else {
        _pool->Run(parts, [&](int) { SolvePart(info); });
    }
    return !_uncovered.load(std::memory_order_relaxed);
}

// Runs body(begin, end) over [0, count) on the pool, or on the caller when there is none.
template <class Body>
void ForEach(TaskPool* pool, size_t count, size_t minimum, Body&& body) {
    if (pool) {
        pool->For(count, minimum, body);
    } else {
        body(size_t(0), count);
    }
}

void PlanarContactSolver::WriteBack(const btContactSolverInfo& info) {
    if (info.m_solverMode & SOLVER_USE_WARMSTARTING) {
        // Split only when the solve was: the impulses of a small pile go back faster than a wake-up.
        ForEach(_solveParts > 1 ? _pool : nullptr, _sets.size(), 1, [&](size_t begin, size_t end) {
            for (size_t s = begin; s < end; ++s) {
                RowSet& set = _sets[s];
                for (size_t i = 0; i < set.points.size(); ++i) {
                    set.points[i]->m_appliedImpulse = set.contacts[i].applied;
                    set.points[i]->m_appliedImpulseLateral1 = set.frictions[i].applied;
                }
            }
        });
    }
    ForEach(_pool, _bodies.size() - 1, BodiesPerPart, [&](size_t begin, size_t end) {
        for (size_t slot = begin + 1; slot < end + 1; ++slot) {
            const Side& body = _bodies[slot];
            const Motion& m = _motion[slot];
            btRigidBody* rb = body.rb;
            if (info.m_splitImpulse) {
                btTransform moved = rb->getWorldTransform();
                if (m.push.x != 0 || m.push.y != 0 || m.push.w != 0) {
                    btTransformUtil::integrateTransform(
                        rb->getWorldTransform(), btVector3(m.push.x, m.push.y, 0),
                        btVector3(0, 0, m.push.w) * info.m_splitImpulseTurnErp, info.m_timeStep, moved);
                }
                rb->setWorldTransform(moved);
            }
            const PlanarContactSolver::Vec& linear = body.linearWithForce;
            const PlanarContactSolver::Vec& angular = body.angularWithTorque;
            rb->setLinearVelocity(
                btVector3(linear.x + m.velocity.x, linear.y + m.velocity.y, linear.z + 0.0f));
            rb->setAngularVelocity(btVector3(angular.x + 0.0f, angular.y + 0.0f, angular.z + m.velocity.w));
            rb->setCompanionId(-1);
        }
    });
}

} // namespace engine
