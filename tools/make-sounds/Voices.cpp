/*
 * Provides the building blocks that instruments multiply and sum per sample. Envelopes and
 * partials depend only on time, while noise and filters carry state from call to call.
 */
#include "Voices.h"

#include <algorithm>

namespace sounds {
namespace {
// 0 to 1 along a half cosine: no corner at either end.
double Smooth(double x) {
    x = std::clamp(x, 0.0, 1.0);
    return 0.5 - 0.5 * std::cos(Pi * x);
}
} // namespace

double NoteHz(double midi) {
    return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0);
}

double Envelope::At(double t, double length) const {
    double rise = attack > 0 ? Smooth(t / attack) : 1.0;
    // The fade is measured back from the end, reaching zero at length.
    double fall = release > 0 ? Smooth((length - t) / release) : 1.0;
    double body = decay > 0 ? std::exp(-t / decay) : 1.0;
    return rise * fall * body;
}

double Partials(double t, double hz, const double* weights, int count, double damping) {
    double sum = std::sin(2 * Pi * hz * t);
    for (int i = 0; i < count; ++i) {
        double n = i + 2;
        // Damping grows with n, so higher partials die sooner.
        sum += weights[i] * std::sin(2 * Pi * hz * n * t) * std::exp(-damping * n * t);
    }
    return sum;
}

double Noise::Next() {
    _state ^= _state << 13;
    _state ^= _state >> 17;
    _state ^= _state << 5;
    // Maps the 32-bit state onto -1 to 1. A zero state would stay zero.
    return static_cast<double>(_state) / 2147483647.5 - 1.0;
}

LowPass::LowPass(double hz) : _a(1.0 - std::exp(-2 * Pi * hz / SampleRate)) {}

double LowPass::operator()(double x) {
    _y += _a * (x - _y);
    return _y;
}

} // namespace sounds
