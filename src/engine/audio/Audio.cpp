/*
 * Keeps the one current output and swaps it as a whole. Initialize and Shutdown both go through
 * Replace, which raises the generation so that sources drop voices of the old output.
 */
#include "engine/audio/Audio.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/OpenAlAudioBackend.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

struct Output {
    std::unique_ptr<AudioBackend> backend = std::make_unique<SilentAudioBackend>();
    // Starts at 1 because a new source holds generation 0 and must not match any output.
    uint64_t generation = 1;
};

Output& Current() {
    static Output output;
    return output;
}

void Replace(std::unique_ptr<AudioBackend> next) {
    Output& out = Current();
    out.backend = std::move(next);
    // Opening a device at start-up raises this twice, from 1 to 3.
    ++out.generation;
    // The volume set earlier lives in AudioListener, so the new back end has to be told it.
    out.backend->SetListenerGain(AudioListener::Volume());
}

} // namespace

AudioMode Audio::Initialize(AudioMode mode, const std::string& deviceName) {
    // The old output goes first: OpenAL has one current context, and the device may only be opened once.
    Replace(std::make_unique<SilentAudioBackend>());
    if (mode == AudioMode::Device) {
        if (auto device = OpenAlAudioBackend::Open(deviceName)) {
            Replace(std::move(device));
        } else {
            Log::Warning("Audio: no audio device found, the game plays without sound");
        }
    }
    return Mode();
}

void Audio::Shutdown() {
    Replace(std::make_unique<SilentAudioBackend>());
}

AudioMode Audio::Mode() {
    return Current().backend->Mode();
}

AudioBackend& Audio::Backend() {
    return *Current().backend;
}

uint64_t Audio::Generation() {
    return Current().generation;
}

} // namespace engine
