/*
 * Turns WAV files into clips: the registered loader finds the file, LoadWav reads it whole, and
 * ParseWav has the bytes decoded. Failure at any of these steps comes back as null.
 */
#include "engine/audio/AudioClip.h"

#include "engine/audio/WavDecoder.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace engine {

// Neither number is checked here, and Frames() and Length() divide by them, so both must be above
// zero.
AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<int16_t> samples)
    : _name(std::move(name)), _sampleRate(sampleRate), _channels(channels), _samples(std::move(samples)) {}

std::shared_ptr<AudioClip> AudioClip::LoadWav(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    // A file that cannot be opened gives null without a message; one that opens but fails to
    // decode is logged below.
    if (!in) {
        return nullptr;
    }
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    auto clip = ParseWav(std::filesystem::path(file).stem().string(), bytes);
    if (!clip) {
        Log::Warning("Audio: cannot read " + file);
    }
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::ParseWav(std::string name, std::span<const uint8_t> bytes) {
    std::optional<WavData> wav = DecodeWav(bytes);
    if (!wav) {
        return nullptr;
    }
    return std::make_shared<AudioClip>(std::move(name), wav->SampleRate, wav->Channels,
                                       std::move(wav->Samples));
}

void RegisterAudioClipLoader() {
    Resources::RegisterLoader<AudioClip>([](const std::string& path) -> std::shared_ptr<AudioClip> {
        auto file = Resources::Locate(path, ".wav");
        return file.empty() ? nullptr : AudioClip::LoadWav(file.string());
    });
}

} // namespace engine
