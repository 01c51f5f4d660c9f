#pragma once
// A sound held in memory as 16-bit PCM, read from a RIFF WAV file.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
public:
    // `samples` holds `channels` interleaved values per frame.
    AudioClip(std::string name, int sampleRate, int channels, std::vector<int16_t> samples);

    // Reads a PCM WAV file (8 or 16 bits, mono or stereo); null when it is missing or malformed.
    static std::shared_ptr<AudioClip> LoadWav(const std::string& file);
    // The same from bytes already in memory; `name` becomes the clip's name.
    static std::shared_ptr<AudioClip> ParseWav(std::string name, std::span<const uint8_t> bytes);

    // The asset's name: the base name of its file, e.g. "Cut3".
    const std::string& Name() const { return _name; }
    int SampleRate() const { return _sampleRate; }
    int Channels() const { return _channels; }
    size_t Frames() const { return _samples.size() / static_cast<size_t>(_channels); }
    // Length in seconds.
    float Length() const { return static_cast<float>(Frames()) / static_cast<float>(_sampleRate); }
    const std::vector<int16_t>& Samples() const { return _samples; }

private:
    std::string _name;
    int _sampleRate;
    int _channels;
    std::vector<int16_t> _samples;
};

// Lets Resources::Load<AudioClip>("Sounds/Cut3") read "Sounds/Cut3.wav" under the asset root.
void RegisterAudioClipLoader();

} // namespace engine
