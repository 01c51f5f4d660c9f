/*
 * Adds single samples into the buffer and rescales or soft-clips the whole of it afterwards.
 */
#include "Sound.h"

#include <algorithm>
#include <cmath>

namespace sounds {

void Sound::Add(long index, float value) {
    long size = static_cast<long>(_samples.size());
    if (_loops) {
        // Adding size before the second remainder makes negative positions wrap too.
        index = ((index % size) + size) % size;
    }
    // Without looping, samples beyond either end are dropped.
    if (index >= 0 && index < size) {
        _samples[static_cast<size_t>(index)] += value;
    }
}

void Sound::Normalise(float peak) {
    float loudest = 0;
    for (float s : _samples) {
        loudest = std::max(loudest, std::abs(s));
    }
    // Silence is left alone, avoiding a division by zero.
    if (loudest > 0) {
        for (float& s : _samples) {
            s *= peak / loudest;
        }
    }
}

void Sound::Saturate(float drive) {
    for (float& s : _samples) {
        s = std::tanh(drive * s);
    }
}

} // namespace sounds
