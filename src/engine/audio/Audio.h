#pragma once
// Chooses the sound output every audio source plays on. Until Initialize is called it is the silent one.

#include "engine/audio/AudioBackend.h"

#include <string>

namespace engine {

class Audio {
public:
    // Device opens the default output (or `deviceName`); a machine without one gets one log line and the
    // silent output. Returns the mode in effect. Sources made before keep working on the new output; what
    // they were playing stops.
    static AudioMode Initialize(AudioMode mode, const std::string& deviceName = {});
    // Releases the device and goes back to the silent output.
    static void Shutdown();
    static AudioMode Mode();
    static AudioBackend& Backend();
    // Changes whenever the output is replaced, so a source can tell that its voice belonged to the old one.
    static uint64_t Generation();
};

} // namespace engine
