/*
 * Synthesises the music loop by adding notes into one looping buffer, bar by bar. For each bar it
 * lays down drums, then broken chords and bass, then the melody, with positions counted in beats
 * and turned into seconds from the bar's start. The instruments only add to the buffer, so their
 * order doesn't shape the result, but the final level can be set only after the last note. Tails
 * that run past the end wrap to the start.
 */
#include "Music.h"

#include "Voices.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

namespace sounds {
namespace {

// 112 beats a minute is exactly 23625 samples a beat, so every bar line falls on a whole sample.
constexpr double Beat = 60.0 / 112.0;
// The chord, root and melody tables are sized by this, and the drum roll falls in the last bar.
constexpr int Bars = 8;
constexpr int BeatsPerBar = 4;

// The note lengths in each bar of the melody add up to four beats, so the tune has no rests beyond
// the small gap left when it is played.
struct Note {
    double beat;   // from the bar's start
    double length; // in beats
    int midi;
};

// C, G, Am, F, C, G, F, G: the last bar's dominant leads back into the first.
constexpr std::array<std::array<int, 3>, Bars> Chords{{{60, 64, 67},
                                                       {59, 62, 67},
                                                       {60, 64, 69},
                                                       {60, 65, 69},
                                                       {60, 64, 67},
                                                       {59, 62, 67},
                                                       {60, 65, 69},
                                                       {59, 62, 67}}};
// Bass roots are listed apart because the chords are inverted: bar 1 has 59 as its lowest chord
// note, but its root is 43.
constexpr std::array<int, Bars> Roots{36, 43, 45, 41, 36, 43, 41, 43};

const std::array<std::vector<Note>, Bars>& Melody() {
    static const std::array<std::vector<Note>, Bars> melody{{
        {{0, 1, 76}, {1, 0.5, 79}, {1.5, 0.5, 77}, {2, 1, 76}, {3, 1, 72}},
        {{0, 1.5, 74}, {1.5, 0.5, 71}, {2, 1, 74}, {3, 1, 79}},
        {{0, 1, 76}, {1, 0.5, 79}, {1.5, 0.5, 81}, {2, 1, 84}, {3, 1, 81}},
        {{0, 2, 79}, {2, 1, 77}, {3, 1, 76}},
        {{0, 1, 76}, {1, 0.5, 79}, {1.5, 0.5, 77}, {2, 1, 76}, {3, 1, 72}},
        {{0, 1.5, 74}, {1.5, 0.5, 71}, {2, 1, 74}, {3, 0.5, 79}, {3.5, 0.5, 81}},
        {{0, 1, 81}, {1, 1, 84}, {2, 1, 81}, {3, 1, 77}},
        {{0, 2, 79}, {2, 0.5, 74}, {2.5, 0.5, 76}, {3, 1, 77}},
    }};
    return melody;
}

// Bars count from 0, so bar 1 starts at beat 4, about 2.14 seconds in.
double BarStart(int bar) {
    return bar * BeatsPerBar * Beat;
}

// A soft square-like lead: odd harmonics only, with a slow vibrato that comes in as the note is held.
void Lead(Sound& out, double start, double length, int midi) {
    // Entry i weights harmonic i + 2, so the non-zero entries here are harmonics 3, 5 and 7.
    static constexpr double weights[] = {0.0, 0.28, 0.0, 0.1, 0.0, 0.04};
    Envelope env{0.012, 0.9, 0.06};
    double hz = NoteHz(midi);
    out.Mix(start, length, [=](double t) {
        double vibrato = 1.0 + 0.004 * std::sin(2 * Pi * 5.5 * t) * std::min(1.0, t / 0.3);
        return 0.16 * env.At(t, length) * Partials(t, hz * vibrato, weights, 6, 0.6);
    });
}

// A marimba-like pluck for the broken chords.
void Pluck(Sound& out, double start, int midi) {
    // Only harmonics 4 and 10 sound above the fundamental.
    static constexpr double weights[] = {0.0, 0.0, 0.35, 0.0, 0.0, 0.0, 0.0, 0.0, 0.12};
    constexpr double length = 0.45;
    Envelope env{0.003, 0.12, 0.05};
    double hz = NoteHz(midi);
    out.Mix(start, length,
            [=](double t) { return 0.09 * env.At(t, length) * Partials(t, hz, weights, 9, 1.5); });
}

void Bass(Sound& out, double start, double length, int midi) {
    static constexpr double weights[] = {0.45, 0.2, 0.1};
    Envelope env{0.006, 0.35, 0.04};
    double hz = NoteHz(midi);
    out.Mix(start, length,
            [=](double t) { return 0.3 * env.At(t, length) * Partials(t, hz, weights, 3, 2.0); });
}

void Kick(Sound& out, double start) {
    constexpr double length = 0.32;
    Envelope env{0.002, 0.12, 0.04};
    double phase = 0;
    out.Mix(start, length, [=](double t) mutable {
        // The pitch falls from 143 Hz towards 48 Hz, so phase is summed sample by sample; this
        // relies on Mix calling the voice once per sample, in order.
        phase += 2 * Pi * (48 + 95 * std::exp(-t / 0.035)) / SampleRate;
        return 0.42 * env.At(t, length) * std::sin(phase);
    });
}

void Clap(Sound& out, double start, uint32_t seed) {
    constexpr double length = 0.2;
    Envelope env{0.002, 0.05, 0.03};
    Noise noise(seed);
    HighPass high(900);
    LowPass low(5000);
    // The lambda owns copies of the noise and filters and is mutable so they can advance; every
    // hit starts from fresh state.
    out.Mix(start, length, [=](double t) mutable {
        double body = low(high(noise.Next()));
        double tone = 0.3 * std::sin(2 * Pi * 200 * t) * std::exp(-t / 0.03);
        return 0.3 * env.At(t, length) * (body + tone);
    });
}

void Hat(Sound& out, double start, uint32_t seed, double level) {
    constexpr double length = 0.07;
    Envelope env{0.001, 0.018, 0.02};
    Noise noise(seed);
    HighPass high(7000);
    out.Mix(start, length, [=](double t) mutable { return level * env.At(t, length) * high(noise.Next()); });
}

void Drums(Sound& out, int bar) {
    double s = BarStart(bar);
    // Each bar has 16 seeds to itself: claps use 1 and 2, hats 3 to 10, the roll 12 to 14. Keeping
    // offsets below 16 stops sounds in different bars from sharing the same noise.
    uint32_t seed = 1000 + static_cast<uint32_t>(bar) * 16;
    for (double beat : {0.0, 1.5, 2.0}) {
        Kick(out, s + beat * Beat);
    }
    Clap(out, s + 1 * Beat, seed + 1);
    Clap(out, s + 3 * Beat, seed + 2);
    for (int eighth = 0; eighth < 8; ++eighth) {
        // Off-beat hats a little louder: the lift that makes it bounce.
        Hat(out, s + eighth * 0.5 * Beat, seed + 3 + static_cast<uint32_t>(eighth),
            eighth % 2 == 0 ? 0.05 : 0.09);
    }
    if (bar == Bars - 1) {
        // A short roll into the loop's start.
        for (int i = 0; i < 3; ++i) {
            // Three claps a quarter beat apart, at beats 3.25, 3.5 and 3.75, following the regular
            // one at beat 3.
            Clap(out, s + (3.25 + 0.25 * i) * Beat, seed + 12 + static_cast<uint32_t>(i));
        }
    }
}

void Accompaniment(Sound& out, int bar) {
    double s = BarStart(bar);
    const auto& chord = Chords[static_cast<size_t>(bar)];
    static constexpr std::array<int, 8> arpeggio{0, 1, 2, 1, 0, 1, 2, 1};
    for (int eighth = 0; eighth < 8; ++eighth) {
        // Raises the fifth and seventh notes by an octave. The C chord 60, 64, 67 plays as 60, 64,
        // 67, 64, 72, 64, 79, 64.
        int lift = eighth >= 4 && eighth % 2 == 0 ? 12 : 0;
        int tone = chord[static_cast<size_t>(arpeggio[static_cast<size_t>(eighth)])];
        Pluck(out, s + eighth * 0.5 * Beat, tone + lift);
    }
    int root = Roots[static_cast<size_t>(bar)];
    // Beat and semitones above the root: root twice, then the fifth, then the octave. Root 36
    // gives 36, 36, 43, 48.
    static constexpr std::array<std::pair<double, int>, 4> bassLine{{{0, 0}, {1.5, 0}, {2, 7}, {3, 12}}};
    for (auto [beat, interval] : bassLine) {
        Bass(out, s + beat * Beat, 0.9 * Beat, root + interval);
    }
}

} // namespace

Sound MakeMusic() {
    // 32 beats of 23625 samples make 756000; rounding removes floating-point error. Looping must
    // be on, since the last pluck outlasts its bar.
    Sound out(static_cast<size_t>(std::lround(Bars * BeatsPerBar * Beat * SampleRate)), true);
    for (int bar = 0; bar < Bars; ++bar) {
        Drums(out, bar);
        Accompaniment(out, bar);
        for (const Note& n : Melody()[static_cast<size_t>(bar)]) {
            // Sounding 92% of the written length leaves a short gap, so repeated notes stay
            // distinct.
            Lead(out, BarStart(bar) + n.beat * Beat, n.length * Beat * 0.92, n.midi);
        }
    }
    // Voice levels set only the balance; the loudest sample ends at 0.78.
    out.Normalise(0.78f);
    return out;
}

} // namespace sounds
