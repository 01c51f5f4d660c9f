/*
 * Holds the global volume outside the back end, so it outlives a change of output.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/Audio.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
float& StoredVolume() {
    static float volume = 1;
    return volume;
}
} // namespace

void AudioListener::SetVolume(float volume) {
    // NaN would pass through clamp unchanged, so it is turned into silence first.
    StoredVolume() = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    Audio::Backend().SetListenerGain(StoredVolume());
}

float AudioListener::Volume() {
    return StoredVolume();
}

} // namespace engine
