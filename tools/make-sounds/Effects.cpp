#include "Effects.h"

#include "Voices.h"

#include <array>
#include <cstdint>

namespace sounds {
namespace {

struct CutStyle {
    double length;   // seconds, under 0.4
    double thunkHz;  // where the low knock starts its drop
    int grains;      // crackles in the crunch
    int hold;        // samples each noise value is held: coarser is grittier
    double brightHz; // corner of the crunch's low-pass
};

constexpr std::array<CutStyle, 4> CutStyles{
    {{0.24, 170, 7, 3, 3200}, {0.28, 130, 10, 4, 2400}, {0.31, 210, 13, 2, 4200}, {0.35, 115, 9, 5, 1900}}};

// A glassy struck tone: a few partials that die away, the higher ones first.
void Chime(Sound& out, double start, double hz, double length, double level) {
    static constexpr double weights[] = {0.4, 0.0, 0.22};
    Envelope env{0.002, length * 0.35, 0.04};
    out.Mix(start, length, [=](double t) {
        double shimmer = 0.12 * std::sin(2 * Pi * hz * 4.16 * t) * std::exp(-t / 0.04);
        return level * env.At(t, length) * (Partials(t, hz, weights, 3, 2.5) + shimmer);
    });
}

// A brass-like note: a saw built from harmonics whose brightness swells in over the attack.
void Horn(Sound& out, double start, double length, int midi, double level) {
    Envelope env{0.025, 0, 0.12};
    double hz = NoteHz(midi);
    out.Mix(start, length, [=](double t) {
        double vibrato = 1.0 + 0.005 * std::sin(2 * Pi * 5.0 * t) * std::min(1.0, t / 0.4);
        double bright = 0.4 + 0.6 * std::min(1.0, t / 0.06);
        double sum = 0;
        for (int n = 1; n <= 8; ++n) {
            sum += std::pow(bright, n - 1) * std::sin(2 * Pi * hz * vibrato * n * t) / n;
        }
        return level * env.At(t, length) * sum;
    });
}

} // namespace

Sound MakeCut(int variant) {
    const CutStyle& style = CutStyles[static_cast<size_t>(variant - 2)];
    Sound out = Sound::OfSeconds(style.length);
    uint32_t seed = 77 + static_cast<uint32_t>(variant) * 131;
    Noise noise(seed);
    LowPass tone(style.brightHz);
    Envelope body{0.002, style.length * 0.3, 0.03};
    double held = 0;
    long n = 0;
    out.Mix(0, style.length, [&](double t) {
        if (n++ % style.hold == 0) {
            held = noise.Next();
        }
        double crunch = tone(held);
        double thunk = std::sin(2 * Pi * style.thunkHz * (0.04 * (1 - std::exp(-t / 0.04)) + 0.45 * t)) *
                       std::exp(-t / 0.05);
        return body.At(t, style.length) * (0.6 * crunch + 0.7 * thunk);
    });
    // Crackles: short bursts of bright noise scattered over the first part, each quieter than the last.
    Noise place(seed + 1);
    for (int g = 0; g < style.grains; ++g) {
        double at = (0.5 + 0.5 * place.Next()) * style.length * 0.6;
        double length = 0.008 + 0.006 * (0.5 + 0.5 * place.Next());
        double level = 0.5 * (1.0 - static_cast<double>(g) / style.grains);
        Noise grit(seed + 10 + static_cast<uint32_t>(g));
        HighPass high(1500);
        Envelope env{0.001, 0, 0.004};
        out.Mix(at, length, [=](double t) mutable { return level * env.At(t, length) * high(grit.Next()); });
    }
    // Driving the mix into a soft clip is what makes it crunch rather than hiss.
    out.Normalise(1.0f);
    out.Saturate(2.5f);
    out.Normalise(0.85f);
    return out;
}

Sound MakeGold(int variant) {
    // Each chime is a short run up a major chord, higher with each variant.
    static constexpr std::array<std::array<int, 3>, 3> Runs{{{83, 88, 0}, {84, 91, 0}, {88, 91, 95}}};
    const auto& run = Runs[static_cast<size_t>(variant - 1)];
    Sound out = Sound::OfSeconds(0.45);
    double start = 0;
    for (int midi : run) {
        if (midi == 0) {
            break;
        }
        Chime(out, start, NoteHz(midi), 0.45 - start, 0.5);
        start += 0.06;
    }
    out.Normalise(0.7f);
    return out;
}

Sound MakeFinish() {
    constexpr double total = 1.5;
    Sound out = Sound::OfSeconds(total);
    // G C E, then a held G over a C major chord.
    static constexpr std::array<int, 3> pickup{67, 72, 76};
    for (size_t i = 0; i < pickup.size(); ++i) {
        Horn(out, 0.13 * static_cast<double>(i), 0.16, pickup[i], 0.3);
    }
    constexpr double held = 0.39;
    Horn(out, held, total - held, 79, 0.32);
    for (int midi : {60, 64, 67}) {
        Horn(out, held, total - held, midi, 0.16);
    }
    Chime(out, held, NoteHz(91), 0.6, 0.18);
    Chime(out, held + 0.08, NoteHz(96), 0.6, 0.14);
    out.Normalise(0.8f);
    return out;
}

Sound MakeClick() {
    constexpr double length = 0.08;
    Sound out = Sound::OfSeconds(length);
    Envelope env{0.0015, 0.014, 0.02};
    Noise noise(5);
    LowPass soft(2500);
    double phase = 0;
    out.Mix(0, length, [&](double t) {
        phase += 2 * Pi * (650 + 400 * std::exp(-t / 0.01)) / SampleRate;
        return env.At(t, length) * (std::sin(phase) + 0.25 * soft(noise.Next()) * std::exp(-t / 0.004));
    });
    out.Normalise(0.5f);
    return out;
}

} // namespace sounds
