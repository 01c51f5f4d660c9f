#pragma once
// The one listener of the game: a global volume over every source.

namespace engine {

class AudioListener {
public:
    // Clamped to [0, 1]; kept across a change of output.
    static void SetVolume(float volume);
    static float Volume();
};

} // namespace engine
