/*
 * Walks the chunks of a RIFF file held in memory, remembers the sample format and the first data
 * chunk, and converts the samples once both are found. The two may come in either order, because
 * the data is kept as a view into the caller's bytes until then. Other chunks are skipped by their
 * size. The byte readers check no bounds themselves, so their callers must test the length first.
 */
#include "engine/audio/WavDecoder.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace engine {
namespace {

constexpr uint16_t FormatPcm = 1;
constexpr uint16_t FormatExtensible = 0xFFFE;
// The PCM sub-format GUID of WAVE_FORMAT_EXTENSIBLE, after its first two bytes (the format tag).
constexpr std::array<uint8_t, 14> PcmGuidTail{0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                              0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

uint16_t U16(std::span<const uint8_t> b, size_t at) {
    return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}

uint32_t U32(std::span<const uint8_t> b, size_t at) {
    return static_cast<uint32_t>(U16(b, at)) | (static_cast<uint32_t>(U16(b, at + 2)) << 16);
}

bool IsTag(std::span<const uint8_t> b, size_t at, const char* tag) {
    return std::memcmp(b.data() + at, tag, 4) == 0;
}

struct Format {
    int channels = 0;
    int sampleRate = 0;
    int bits = 0;
};

std::optional<Format> ReadFormat(std::span<const uint8_t> fmt) {
    if (fmt.size() < 16) {
        return std::nullopt;
    }
    uint16_t tag = U16(fmt, 0);
    if (tag == FormatExtensible) {
        // The 40 bytes reach the end of the sub-format field: the real format tag sits at 24 and
        // the other 14 bytes start at 26.
        if (fmt.size() < 40 || U16(fmt, 24) != FormatPcm ||
            !std::equal(PcmGuidTail.begin(), PcmGuidTail.end(), fmt.begin() + 26)) {
            return std::nullopt;
        }
    } else if (tag != FormatPcm) {
        return std::nullopt;
    }
    // A rate too large for an int turns negative in the cast and is refused by the check below.
    Format f{U16(fmt, 2), static_cast<int>(U32(fmt, 4)), U16(fmt, 14)};
    bool supported = (f.channels == 1 || f.channels == 2) && (f.bits == 8 || f.bits == 16);
    // Bytes per frame must agree with the other fields: 16-bit stereo needs 2 * 16 / 8 = 4.
    bool consistent = U16(fmt, 12) == f.channels * f.bits / 8;
    if (!supported || !consistent || f.sampleRate <= 0) {
        return std::nullopt;
    }
    return f;
}

std::vector<int16_t> ReadSamples(std::span<const uint8_t> data, const Format& f) {
    size_t bytesPerSample = static_cast<size_t>(f.bits / 8);
    // Integer division drops a trailing partial frame: 10 bytes of 16-bit stereo give 2 frames, so
    // 4 samples.
    size_t frames = data.size() / (bytesPerSample * static_cast<size_t>(f.channels));
    std::vector<int16_t> out(frames * static_cast<size_t>(f.channels));
    for (size_t i = 0; i < out.size(); ++i) {
        // 8-bit WAV samples are unsigned around 128; 16-bit ones are signed.
        out[i] = f.bits == 8 ? static_cast<int16_t>((data[i] - 128) * 256)
                             : static_cast<int16_t>(U16(data, i * 2));
    }
    return out;
}

} // namespace

std::optional<WavData> DecodeWav(std::span<const uint8_t> bytes) {
    if (bytes.size() < 12 || !IsTag(bytes, 0, "RIFF") || !IsTag(bytes, 8, "WAVE")) {
        return std::nullopt;
    }
    std::optional<Format> format;
    std::optional<std::span<const uint8_t>> data;
    size_t at = 12;
    while (at + 8 <= bytes.size() && !(format && data)) {
        size_t size = U32(bytes, at + 4);
        // The loop condition guarantees 8 bytes from at onwards, so this subtraction cannot wrap
        // below zero.
        if (size > bytes.size() - at - 8) {
            return std::nullopt;
        }
        std::span<const uint8_t> body = bytes.subspan(at + 8, size);
        if (IsTag(bytes, at, "fmt ")) {
            format = ReadFormat(body);
            if (!format) {
                return std::nullopt;
            }
        } else if (IsTag(bytes, at, "data") && !data) {
            data = body;
        }
        // Chunks are padded to an even length.
        at += 8 + size + (size & 1);
    }
    if (!format || !data) {
        return std::nullopt;
    }
    return WavData{format->sampleRate, format->channels, ReadSamples(*data, *format)};
}

} // namespace engine
