#include "engine/audio/OpenAlAudioBackend.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace engine {
namespace {

// Without a sound card the sound libraries write a dozen lines of their own to stderr while the device is
// looked for; the caller says so in one line instead. The chatter is kept where the console shows
// everything, for whoever is finding out why there is no sound.
class QuietStderr {
public:
    QuietStderr() {
        if (Log::ConsoleLevel() == LogLevel::Info) {
            return;
        }
        int sink = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (sink < 0) {
            return;
        }
        std::fflush(stderr);
        _saved = dup(STDERR_FILENO);
        if (_saved >= 0) {
            dup2(sink, STDERR_FILENO);
        }
        close(sink);
    }
    ~QuietStderr() {
        if (_saved >= 0) {
            std::fflush(stderr);
            dup2(_saved, STDERR_FILENO);
            close(_saved);
        }
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int _saved = -1;
};

} // namespace

std::unique_ptr<OpenAlAudioBackend> OpenAlAudioBackend::Open(const std::string& deviceName) {
    QuietStderr quiet;
    ALCdevice* device = alcOpenDevice(deviceName.empty() ? nullptr : deviceName.c_str());
    if (!device) {
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || alcMakeContextCurrent(context) != ALC_TRUE) {
        if (context) {
            alcDestroyContext(context);
        }
        alcCloseDevice(device);
        return nullptr;
    }
    return std::make_unique<OpenAlAudioBackend>(device, context);
}

OpenAlAudioBackend::OpenAlAudioBackend(ALCdevice* device, ALCcontext* context)
    : _device(device), _context(context) {}

OpenAlAudioBackend::~OpenAlAudioBackend() {
    for (auto& [source, voice] : _voices) {
        alSourceStop(source);
        alDeleteSources(1, &source);
    }
    for (auto& [clip, buffer] : _buffers) {
        alDeleteBuffers(1, &buffer.name);
    }
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(_context);
    alcCloseDevice(_device);
}

VoiceId OpenAlAudioBackend::CreateVoice() {
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR || source == 0) {
        Log::Warning("Audio: the device has no free voice");
        return 0;
    }
    // Game sounds are not placed in space: keep every source at the listener.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0, 0, 0);
    _voices[source] = Voice{};
    return source;
}

void OpenAlAudioBackend::DestroyVoice(VoiceId voice) {
    if (_voices.erase(voice) > 0) {
        alSourceStop(voice);
        alDeleteSources(1, &voice);
    }
}

void OpenAlAudioBackend::Play(VoiceId voice, const std::shared_ptr<AudioClip>& clip, bool loop, float gain) {
    auto it = _voices.find(voice);
    if (it == _voices.end()) {
        return;
    }
    // A buffer can only be swapped on a stopped source, and a stopped source plays from the start.
    alSourceStop(voice);
    if (!clip || clip->Frames() == 0) {
        return;
    }
    if (it->second.clip != clip) {
        alSourcei(voice, AL_BUFFER, static_cast<ALint>(BufferFor(clip)));
        it->second.clip = clip;
    }
    alSourcei(voice, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    alSourcef(voice, AL_GAIN, gain);
    alSourcePlay(voice);
}

void OpenAlAudioBackend::Stop(VoiceId voice) {
    auto it = _voices.find(voice);
    if (it == _voices.end()) {
        return;
    }
    // Detach the clip too, so a stopped voice does not keep a sound the game has let go of.
    alSourceStop(voice);
    alSourcei(voice, AL_BUFFER, 0);
    it->second.clip.reset();
}

bool OpenAlAudioBackend::IsPlaying(VoiceId voice) const {
    if (_voices.count(voice) == 0) {
        return false;
    }
    ALint state = AL_STOPPED;
    alGetSourcei(voice, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

void OpenAlAudioBackend::SetLoop(VoiceId voice, bool loop) {
    if (_voices.count(voice) > 0) {
        alSourcei(voice, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    }
}

void OpenAlAudioBackend::SetGain(VoiceId voice, float gain) {
    if (_voices.count(voice) > 0) {
        alSourcef(voice, AL_GAIN, gain);
    }
}

void OpenAlAudioBackend::SetListenerGain(float gain) {
    alListenerf(AL_GAIN, gain);
}

ALuint OpenAlAudioBackend::BufferFor(const std::shared_ptr<AudioClip>& clip) {
    auto it = _buffers.find(clip.get());
    if (it != _buffers.end() && !it->second.clip.expired()) {
        return it->second.name;
    }
    DropUnusedBuffers();
    ALuint name = 0;
    alGenBuffers(1, &name);
    ALenum format = clip->Channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    const auto& samples = clip->Samples();
    alBufferData(name, format, samples.data(), static_cast<ALsizei>(samples.size() * sizeof(int16_t)),
                 clip->SampleRate());
    _buffers[clip.get()] = Buffer{clip, name};
    return name;
}

void OpenAlAudioBackend::DropUnusedBuffers() {
    // A clip that has gone is held by no voice, so its buffer is attached to none.
    for (auto it = _buffers.begin(); it != _buffers.end();) {
        if (it->second.clip.expired()) {
            alDeleteBuffers(1, &it->second.name);
            it = _buffers.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace engine
