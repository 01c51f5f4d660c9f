#pragma once
// Decodes RIFF WAV bytes holding integer PCM into 16-bit samples.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace engine {

struct WavData {
    int SampleRate = 0;
    int Channels = 0;
    // Interleaved, 8-bit sources widened to 16 bits.
    std::vector<int16_t> Samples;
};

// Accepts PCM (plain or in the extensible wrapper), 8 or 16 bits, one or two channels. Anything else, and
// any chunk that runs past the end of the bytes, gives nothing.
std::optional<WavData> DecodeWav(std::span<const uint8_t> bytes);

} // namespace engine
