#pragma once
// Sound through OpenAL Soft on the default (or a named) output device.

#include "engine/audio/AudioBackend.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <string>
#include <unordered_map>

namespace engine {

class OpenAlAudioBackend : public AudioBackend {
public:
    // Null when the device cannot be opened; an empty name asks for the default device.
    static std::unique_ptr<OpenAlAudioBackend> Open(const std::string& deviceName);
    OpenAlAudioBackend(ALCdevice* device, ALCcontext* context);
    ~OpenAlAudioBackend() override;
    OpenAlAudioBackend(const OpenAlAudioBackend&) = delete;
    OpenAlAudioBackend& operator=(const OpenAlAudioBackend&) = delete;

    AudioMode Mode() const override { return AudioMode::Device; }
    VoiceId CreateVoice() override;
    void DestroyVoice(VoiceId voice) override;
    void Play(VoiceId voice, const std::shared_ptr<AudioClip>& clip, bool loop, float gain) override;
    void Stop(VoiceId voice) override;
    bool IsPlaying(VoiceId voice) const override;
    void SetLoop(VoiceId voice, bool loop) override;
    void SetGain(VoiceId voice, float gain) override;
    void SetListenerGain(float gain) override;

private:
    // A clip's samples uploaded once; the weak pointer tells when the clip is gone and its buffer can go.
    struct Buffer {
        std::weak_ptr<AudioClip> clip;
        ALuint name = 0;
    };
    // A voice keeps its clip alive while the clip's buffer is attached to it.
    struct Voice {
        std::shared_ptr<AudioClip> clip;
    };
    ALuint BufferFor(const std::shared_ptr<AudioClip>& clip);
    void DropUnusedBuffers();

    ALCdevice* _device;
    ALCcontext* _context;
    std::unordered_map<VoiceId, Voice> _voices;
    std::unordered_map<const AudioClip*, Buffer> _buffers;
};

} // namespace engine
