/*
 * Plays a clip through a voice obtained from the current output. The source keeps its own clip,
 * loop flag and volume, so these survive a change of output and Play passes them on again. Other
 * calls reach the voice through LiveVoice and do nothing without one; only Play makes a voice.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/FieldReader.h"
#include "engine/core/GameObject.h"

#include <algorithm>
#include <cmath>

namespace engine {

AudioSource::~AudioSource() {
    if (VoiceId voice = LiveVoice()) {
        Audio::Backend().DestroyVoice(voice);
    }
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    // Setting the same clip again leaves it playing.
    if (clip != _clip) {
        Stop();
    }
    _clip = std::move(clip);
}

void AudioSource::SetLoop(bool loop) {
    _loop = loop;
    if (VoiceId voice = LiveVoice()) {
        Audio::Backend().SetLoop(voice, loop);
    }
}

void AudioSource::SetVolume(float volume) {
    _volume = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    if (VoiceId voice = LiveVoice()) {
        Audio::Backend().SetGain(voice, _volume);
    }
}

void AudioSource::Play() {
    if (!_clip || !GetGameObject().ActiveInHierarchy()) {
        return;
    }
    if (VoiceId voice = AcquireVoice()) {
        Audio::Backend().Play(voice, _clip, _loop, _volume);
    }
}

void AudioSource::Stop() {
    if (VoiceId voice = LiveVoice()) {
        Audio::Backend().Stop(voice);
    }
}

bool AudioSource::IsPlaying() const {
    VoiceId voice = LiveVoice();
    return voice != 0 && Audio::Backend().IsPlaying(voice);
}

void AudioSource::Read(FieldReader& fields) {
    if (fields.Has("clip")) {
        SetClip(fields.Asset<AudioClip>("clip"));
    }
    bool loop = _loop;
    fields.Read("loop", loop);
    SetLoop(loop);
    float volume = _volume;
    fields.Read("volume", volume);
    SetVolume(volume);
}

void AudioSource::OnHierarchyActiveChanged(bool active) {
    if (!active) {
        Stop();
    }
}

VoiceId AudioSource::AcquireVoice() {
    // After a failed CreateVoice the stored voice is 0, so the next Play tries again.
    if (LiveVoice() == 0) {
        _voice = Audio::Backend().CreateVoice();
        _generation = Audio::Generation();
    }
    return _voice;
}

VoiceId AudioSource::LiveVoice() const {
    // Voice 3 made at generation 3 counts as 0 once the generation is 4, since the new output may
    // give the same number to another source.
    return _generation == Audio::Generation() ? _voice : 0;
}

} // namespace engine
