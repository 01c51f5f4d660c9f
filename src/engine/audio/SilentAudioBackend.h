#pragma once
// Plays nothing, but keeps time: a voice is busy for its clip's length on the game clock, as a real one
// would be, so headless runs and tests see the same sources come free.

#include "engine/audio/AudioBackend.h"

#include <unordered_map>

namespace engine {

class SilentAudioBackend : public AudioBackend {
public:
    AudioMode Mode() const override { return AudioMode::Silent; }
    VoiceId CreateVoice() override;
    void DestroyVoice(VoiceId voice) override { _voices.erase(voice); }
    void Play(VoiceId voice, const std::shared_ptr<AudioClip>& clip, bool loop, float gain) override;
    void Stop(VoiceId voice) override;
    bool IsPlaying(VoiceId voice) const override;
    void SetLoop(VoiceId voice, bool loop) override;
    void SetGain(VoiceId, float) override {}
    void SetListenerGain(float) override {}

private:
    struct Voice {
        bool playing = false;
        bool loop = false;
        double start = 0;
        double length = 0;
    };
    VoiceId _next = 1;
    std::unordered_map<VoiceId, Voice> _voices;
};

} // namespace engine
