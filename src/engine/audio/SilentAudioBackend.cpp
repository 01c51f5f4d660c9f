/*
 * Models each voice as a start time and a length, with no work per frame: Play stamps the record,
 * and IsPlaying compares it with the clock when asked. A looping voice stays busy until it is
 * stopped or its loop is turned off. Calls for an unknown voice do nothing, and IsPlaying answers
 * false for it.
 */
#include "engine/audio/SilentAudioBackend.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {
namespace {
double Now() {
    return World::HasCurrent() ? Time::GameTime() : 0.0;
}
} // namespace

VoiceId SilentAudioBackend::CreateVoice() {
    VoiceId id = _next++;
    _voices[id] = Voice{};
    return id;
}

void SilentAudioBackend::Play(VoiceId voice, const std::shared_ptr<AudioClip>& clip, bool loop, float) {
    auto it = _voices.find(voice);
    if (it == _voices.end()) {
        return;
    }
    // A null or empty clip leaves the voice idle even when looped, since IsPlaying tests playing
    // before loop.
    bool audible = clip && clip->Frames() > 0;
    it->second = Voice{audible, loop, Now(), audible ? clip->Length() : 0.0};
}

void SilentAudioBackend::Stop(VoiceId voice) {
    if (auto it = _voices.find(voice); it != _voices.end()) {
        it->second.playing = false;
    }
}

bool SilentAudioBackend::IsPlaying(VoiceId voice) const {
    auto it = _voices.find(voice);
    if (it == _voices.end() || !it->second.playing) {
        return false;
    }
    const Voice& v = it->second;
    return v.loop || Now() - v.start < v.length;
}

void SilentAudioBackend::SetLoop(VoiceId voice, bool loop) {
    auto it = _voices.find(voice);
    if (it == _voices.end()) {
        return;
    }
    // Turning the loop off lets the current pass finish, so count the clip's length from the pass under way.
    Voice& v = it->second;
    // For a 2 s clip started at 10 whose loop is turned off at 15, two whole passes are over, so
    // start becomes 14 and the voice ends at 16.
    if (v.loop && !loop && v.playing && v.length > 0) {
        double elapsed = Now() - v.start;
        v.start += v.length * static_cast<double>(static_cast<long long>(elapsed / v.length));
    }
    v.loop = loop;
}

} // namespace engine
