/*
 * Builds the whole WAV image in one string, low byte first, and writes it in a single call, so the
 * sizes in the header come from the sample count before any sample is appended.
 */
#include "WavWriter.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>

namespace sounds {
namespace {

void PutU16(std::string& out, uint32_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>((v >> 8) & 0xFF));
}

void PutU32(std::string& out, uint32_t v) {
    PutU16(out, v & 0xFFFF);
    PutU16(out, v >> 16);
}

} // namespace

bool WriteWav(const Sound& sound, const std::filesystem::path& file) {
    const auto& samples = sound.Samples();
    uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::string out = "RIFF";
    // The RIFF size leaves out its own first 8 bytes: 44 header bytes less 8 is 36.
    PutU32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    PutU32(out, 16);
    PutU16(out, 1); // integer PCM
    PutU16(out, 1); // mono
    PutU32(out, SampleRate);
    PutU32(out, SampleRate * 2);
    PutU16(out, 2);
    PutU16(out, 16);
    out += "data";
    PutU32(out, dataBytes);
    for (float s : samples) {
        // Clamping first keeps loud samples from wrapping round: 1.5 becomes 32767, and -1 becomes
        // -32767, stored as 0x8001.
        long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
        PutU16(out, static_cast<uint32_t>(v) & 0xFFFF);
    }
    std::ofstream stream(file, std::ios::binary);
    stream.write(out.data(), static_cast<std::streamsize>(out.size()));
    return static_cast<bool>(stream);
}

} // namespace sounds
