#pragma once
// The building blocks every sound is made of: envelopes, oscillators, noise and one-pole filters.

#include "Sound.h"

#include <cstdint>

namespace sounds {

// Frequency of a MIDI note number (69 is A4 at 440 Hz).
double NoteHz(double midi);

// Rises smoothly over `attack`, decays exponentially with time constant `decay` (0: holds), and falls
// smoothly to exactly zero over the last `release` seconds of `length`, so no note starts or ends in a step.
struct Envelope {
    double attack = 0.005;
    double decay = 0;
    double release = 0.02;
    double At(double t, double length) const;
};

// A sine at `hz` plus harmonics n = 2, 3, ... weighted by `weights`, each fading faster the higher it is
// when `damping` > 0: how plucked and struck things lose their brightness.
double Partials(double t, double hz, const double* weights, int count, double damping);

// Deterministic white noise in [-1, 1].
class Noise {
public:
    explicit Noise(uint32_t seed) : _state(seed ? seed : 1) {}
    double Next();

private:
    uint32_t _state;
};

// One-pole low-pass with its corner at `hz`.
class LowPass {
public:
    explicit LowPass(double hz);
    double operator()(double x);

private:
    double _a;
    double _y = 0;
};

// The low-pass's complement: keeps what lies above `hz`.
class HighPass {
public:
    explicit HighPass(double hz) : _low(hz) {}
    double operator()(double x) { return x - _low(x); }

private:
    LowPass _low;
};

} // namespace sounds
