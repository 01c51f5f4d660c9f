#pragma once
// Plays one clip at a time from its game object, once or looping, at its own volume.

#include "engine/audio/AudioBackend.h"
#include "engine/core/Component.h"

#include <memory>

namespace engine {

class AudioSource : public Component {
public:
    AudioSource() = default;
    ~AudioSource() override;

    const std::shared_ptr<AudioClip>& Clip() const { return _clip; }
    // A new clip stops what the source was playing.
    void SetClip(std::shared_ptr<AudioClip> clip);
    bool Loop() const { return _loop; }
    // Takes effect at once, also on a clip that is playing.
    void SetLoop(bool loop);
    float Volume() const { return _volume; }
    // Clamped to [0, 1]; takes effect at once.
    void SetVolume(float volume);

    // Starts the clip from its beginning. Does nothing without a clip or on an inactive object.
    void Play();
    void Stop();
    bool IsPlaying() const;

    // Fields: "clip" (resource path), "loop", "volume".
    void Read(FieldReader& fields) override;

protected:
    // Like a speaker switched off with its object: deactivating the object stops the sound.
    void OnHierarchyActiveChanged(bool active) override;

private:
    // The voice on the current output, made on first use and again after the output changed.
    VoiceId AcquireVoice();
    // The voice if it still belongs to the current output, else 0.
    VoiceId LiveVoice() const;

    std::shared_ptr<AudioClip> _clip;
    bool _loop = false;
    float _volume = 1;
    VoiceId _voice = 0;
    uint64_t _generation = 0;
};

} // namespace engine
