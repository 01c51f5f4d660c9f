#pragma once
// What a sound output offers the audio sources: voices that play one clip each, and a listener gain.

#include <cstdint>
#include <memory>

namespace engine {

class AudioClip;

// Which output the audio sources play on.
enum class AudioMode { Silent, Device };

// A voice of the back end that made it; 0 stands for none.
using VoiceId = uint32_t;

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual AudioMode Mode() const = 0;
    // 0 when the output has no voice left to give.
    virtual VoiceId CreateVoice() = 0;
    virtual void DestroyVoice(VoiceId voice) = 0;
    // Starts `clip` from its beginning, replacing whatever the voice was playing.
    virtual void Play(VoiceId voice, const std::shared_ptr<AudioClip>& clip, bool loop, float gain) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual bool IsPlaying(VoiceId voice) const = 0;
    virtual void SetLoop(VoiceId voice, bool loop) = 0;
    virtual void SetGain(VoiceId voice, float gain) = 0;
    virtual void SetListenerGain(float gain) = 0;
};

} // namespace engine
