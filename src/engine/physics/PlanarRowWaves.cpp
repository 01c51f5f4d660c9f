#include "engine/physics/PlanarRowWaves.h"

#if defined(GRIDMILL_PLANAR_ROW_WAVES)

#include <algorithm>
#include <immintrin.h>

namespace engine {

namespace {

using Block = PlanarRowWaves::Block;
using Motion = PlanarContactSolver::Motion;

// The free velocity components of the four bodies on one side of a block, one component a register.
struct Sides {
    __m128 x, y, w, spare;
};

Sides Gather(const Motion* motion, const int* slots) {
    Sides s{_mm_loadu_ps(&motion[slots[0]].velocity.x), _mm_loadu_ps(&motion[slots[1]].velocity.x),
            _mm_loadu_ps(&motion[slots[2]].velocity.x), _mm_loadu_ps(&motion[slots[3]].velocity.x)};
    _MM_TRANSPOSE4_PS(s.x, s.y, s.w, s.spare);
    return s;
}

void Scatter(Motion* motion, const int* slots, Sides s) {
    _MM_TRANSPOSE4_PS(s.x, s.y, s.w, s.spare);
    _mm_storeu_ps(&motion[slots[0]].velocity.x, s.x);
    _mm_storeu_ps(&motion[slots[1]].velocity.x, s.y);
    _mm_storeu_ps(&motion[slots[2]].velocity.x, s.w);
    _mm_storeu_ps(&motion[slots[3]].velocity.x, s.spare);
}

__m128 Load(const float* lanes) {
    return _mm_load_ps(lanes);
}

// The same operations in the same order as the rows one at a time (PlanarRowMath.h), four lanes at once.
__m128 Along(const Block& r, const Sides& a, const Sides& b) {
    __m128 sum = _mm_add_ps(_mm_mul_ps(Load(r.dx), _mm_sub_ps(a.x, b.x)),
                            _mm_mul_ps(Load(r.dy), _mm_sub_ps(a.y, b.y)));
    sum = _mm_add_ps(sum, _mm_mul_ps(Load(r.spinA), a.w));
    return _mm_add_ps(sum, _mm_mul_ps(Load(r.spinB), b.w));
}

void Apply(const Block& r, __m128 impulse, Sides& a, Sides& b) {
    a.x = _mm_add_ps(a.x, _mm_mul_ps(Load(r.kA0), impulse));
    a.y = _mm_add_ps(a.y, _mm_mul_ps(Load(r.kA1), impulse));
    a.w = _mm_add_ps(a.w, _mm_mul_ps(Load(r.kA2), impulse));
    b.x = _mm_add_ps(b.x, _mm_mul_ps(Load(r.kB0), impulse));
    b.y = _mm_add_ps(b.y, _mm_mul_ps(Load(r.kB1), impulse));
    b.w = _mm_add_ps(b.w, _mm_mul_ps(Load(r.kB2), impulse));
}

// The lanes of `then` where `mask` is set, the lanes of `otherwise` elsewhere.
__m128 Choose(__m128 mask, __m128 then, __m128 otherwise) {
    return _mm_or_ps(_mm_and_ps(mask, then), _mm_andnot_ps(mask, otherwise));
}

// One block of rows, each kept at or above `lower` and, for friction, at or below `upper`; lanes outside
// `active` are left exactly as they were, as a friction row whose contact does not push is skipped.
// Returns the squared velocity changes.
template <bool Bounded, bool Masked>
__m128 SolveBlock(Block& r, Motion* motion, __m128 lower, __m128 upper, __m128 active) {
    const Sides a0 = Gather(motion, r.a);
    const Sides b0 = Gather(motion, r.b);
    Sides a = a0, b = b0;
    const __m128 applied = Load(r.applied);
    const __m128 target = _mm_add_ps(applied, _mm_sub_ps(Load(r.rhs), _mm_mul_ps(applied, Load(r.cfm))));
    // max(lower, x) and min(upper, x) pick x when they are equal, as std::max(x, lower) and
    // std::min(x, upper) do.
    __m128 sum = _mm_max_ps(lower, _mm_sub_ps(target, Along(r, a, b)));
    if constexpr (Bounded) {
        sum = _mm_min_ps(upper, sum);
    }
    if constexpr (Masked) {
        sum = Choose(active, sum, applied);
    }
    const __m128 delta = _mm_sub_ps(sum, applied);
    _mm_store_ps(r.applied, sum);
    Apply(r, delta, a, b);
    if constexpr (Masked) {
        a = {Choose(active, a.x, a0.x), Choose(active, a.y, a0.y), Choose(active, a.w, a0.w), a0.spare};
        b = {Choose(active, b.x, b0.x), Choose(active, b.y, b0.y), Choose(active, b.w, b0.w), b0.spare};
    }
    Scatter(motion, r.a, a);
    Scatter(motion, r.b, b);
    const __m128 change = _mm_mul_ps(delta, Load(r.perImpulse));
    return _mm_mul_ps(change, change);
}

float Largest(__m128 v) {
    v = _mm_max_ps(v, _mm_shuffle_ps(v, v, _MM_SHUFFLE(1, 0, 3, 2)));
    v = _mm_max_ps(v, _mm_shuffle_ps(v, v, _MM_SHUFFLE(2, 3, 0, 1)));
    return _mm_cvtss_f32(v);
}

} // namespace

void PlanarRowWaves::Build(const std::vector<Row>& contacts, const std::vector<Row>& frictions,
                           const std::vector<float>& frictionCoefficients, size_t bodies) {
    Place(contacts, bodies);
    const auto blocks = static_cast<size_t>(_waveStart.back() / 4);
    _contacts.resize(blocks);
    _frictions.resize(blocks);
    _coefficients.resize(blocks * 4);
    for (size_t i = 0; i < contacts.size(); ++i) {
        const auto p = static_cast<size_t>(_position[i]);
        Put(_contacts[p / 4], static_cast<int>(p % 4), contacts[i]);
        Put(_frictions[p / 4], static_cast<int>(p % 4), frictions[i]);
        _coefficients[p] = frictionCoefficients[i];
    }
    // The lanes that pad a wave to whole blocks: a row of zeros reads zero, adds zero to slot 0 and, with
    // no push on its contact, leaves its friction out.
    for (size_t w = 0; w < _waveCount.size(); ++w) {
        for (int p = _waveStart[w] + _waveCount[w]; p < _waveStart[w + 1]; ++p) {
            Clear(_contacts[static_cast<size_t>(p / 4)], p % 4);
            Clear(_frictions[static_cast<size_t>(p / 4)], p % 4);
            _coefficients[static_cast<size_t>(p)] = 0;
        }
    }
}

// Each row's wave, and its place: waves one after the other, each starting on a whole block.
void PlanarRowWaves::Place(const std::vector<Row>& rows, size_t bodies) {
    _waveOfSlot.assign(bodies, 0);
    _wave.resize(rows.size());
    _waveCount.clear();
    for (size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        const auto a = static_cast<size_t>(row.a);
        const auto b = static_cast<size_t>(row.b);
        const int wave = std::max(a ? _waveOfSlot[a] : 0, b ? _waveOfSlot[b] : 0);
        _waveOfSlot[a] = _waveOfSlot[b] = wave + 1;
        _wave[i] = wave;
        if (static_cast<size_t>(wave) >= _waveCount.size()) {
            _waveCount.push_back(0);
        }
        ++_waveCount[static_cast<size_t>(wave)];
    }
    _waveStart.assign(1, 0);
    for (int count : _waveCount) {
        _waveStart.push_back(_waveStart.back() + (count + 3) / 4 * 4);
    }
    _next.assign(_waveStart.begin(), _waveStart.end());
    _position.resize(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        _position[i] = _next[static_cast<size_t>(_wave[i])]++;
    }
}

void PlanarRowWaves::Put(Block& block, int lane, const Row& row) {
    const auto l = static_cast<size_t>(lane);
    block.a[l] = row.a;
    block.b[l] = row.b;
    block.dx[l] = row.dx;
    block.dy[l] = row.dy;
    block.spinA[l] = row.spinA;
    block.spinB[l] = row.spinB;
    block.kA0[l] = row.kA[0];
    block.kA1[l] = row.kA[1];
    block.kA2[l] = row.kA[2];
    block.kB0[l] = row.kB[0];
    block.kB1[l] = row.kB[1];
    block.kB2[l] = row.kB[2];
    block.perImpulse[l] = row.perImpulse;
    block.rhs[l] = row.rhs;
    block.cfm[l] = row.cfm;
    block.applied[l] = row.applied;
}

void PlanarRowWaves::Clear(Block& block, int lane) {
    Put(block, lane, Row{});
}

float PlanarRowWaves::Pass(Motion* motion) {
    const __m128 zero = _mm_setzero_ps();
    __m128 residual = zero;
    for (Block& block : _contacts) {
        residual = _mm_max_ps(residual, SolveBlock<false, false>(block, motion, zero, zero, zero));
    }
    for (size_t i = 0; i < _frictions.size(); ++i) {
        const __m128 normal = Load(_contacts[i].applied);
        const __m128 pushes = _mm_cmpgt_ps(normal, zero);
        const int lanes = _mm_movemask_ps(pushes);
        if (lanes == 0) {
            continue;
        }
        const __m128 limit = _mm_mul_ps(_mm_loadu_ps(&_coefficients[i * 4]), normal);
        const __m128 lower = _mm_xor_ps(limit, _mm_set1_ps(-0.0f));
        const __m128 change = lanes == 0xF
                                  ? SolveBlock<true, false>(_frictions[i], motion, lower, limit, pushes)
                                  : SolveBlock<true, true>(_frictions[i], motion, lower, limit, pushes);
        residual = _mm_max_ps(residual, change);
    }
    return Largest(residual);
}

float PlanarRowWaves::ContactApplied(size_t i) const {
    const auto p = static_cast<size_t>(_position[i]);
    return _contacts[p / 4].applied[p % 4];
}

float PlanarRowWaves::FrictionApplied(size_t i) const {
    const auto p = static_cast<size_t>(_position[i]);
    return _frictions[p / 4].applied[p % 4];
}

} // namespace engine

#endif
