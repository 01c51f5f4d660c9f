#pragma once
// A mono sound being synthesised: float samples at 44.1 kHz that notes are mixed into.

#include <cmath>
#include <cstddef>
#include <vector>

namespace sounds {

constexpr int SampleRate = 44100;
constexpr double Pi = 3.14159265358979323846;

class Sound {
public:
    // A looping sound wraps notes that run past its end round to its start, so the loop has no seam.
    Sound(size_t frames, bool loops) : _samples(frames, 0.0f), _loops(loops) {}
    static Sound OfSeconds(double seconds) {
        return Sound(static_cast<size_t>(std::lround(seconds * SampleRate)), false);
    }

    // Adds voice(t) for t from 0 to `length` seconds, starting `start` seconds in. The voice is called with
    // rising t, one sample at a time, so it may keep filter state.
    template <class Voice>
    void Mix(double start, double length, Voice&& voice) {
        long first = std::lround(start * SampleRate);
        long count = std::lround(length * SampleRate);
        for (long i = 0; i < count; ++i) {
            Add(first + i, voice(static_cast<double>(i) / SampleRate));
        }
    }
    // Scales the whole sound so its loudest sample reaches `peak`.
    void Normalise(float peak);
    // Soft-clips every sample (tanh of `drive` times it): rounds off peaks and adds grit.
    void Saturate(float drive);
    const std::vector<float>& Samples() const { return _samples; }

private:
    void Add(long index, float value);

    std::vector<float> _samples;
    bool _loops;
};

} // namespace sounds
