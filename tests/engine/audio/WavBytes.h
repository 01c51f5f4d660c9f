#pragma once
// Builds WAV files byte by byte, so tests can make exactly the file they need, good or broken.

#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

struct WavLayout {
    uint16_t Format = 1;
    uint16_t Channels = 1;
    uint32_t SampleRate = 8000;
    uint16_t Bits = 16;
    // Bytes of the data chunk exactly as stored.
    std::string Data;
    // Chunks to put between "fmt " and "data", whole (tag, size and body).
    std::string Extra;
    bool WithFormat = true;
    bool WithData = true;
    // Appended to the format body: the extensible wrapper's fields.
    std::string FormatTail;
};

inline void PutLe(std::string& out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    }
}

inline std::string Chunk(const std::string& tag, const std::string& body) {
    std::string out = tag;
    PutLe(out, static_cast<uint32_t>(body.size()), 4);
    out += body;
    if (body.size() % 2 == 1) {
        out.push_back('\0');
    }
    return out;
}

inline std::string Samples16(const std::vector<int16_t>& samples) {
    std::string out;
    for (int16_t s : samples) {
        PutLe(out, static_cast<uint16_t>(s), 2);
    }
    return out;
}

inline std::string MakeWav(const WavLayout& layout) {
    std::string fmt;
    PutLe(fmt, layout.Format, 2);
    PutLe(fmt, layout.Channels, 2);
    PutLe(fmt, layout.SampleRate, 4);
    uint32_t block = layout.Channels * layout.Bits / 8u;
    PutLe(fmt, layout.SampleRate * block, 4);
    PutLe(fmt, block, 2);
    PutLe(fmt, layout.Bits, 2);
    fmt += layout.FormatTail;
    std::string body = "WAVE";
    if (layout.WithFormat) {
        body += Chunk("fmt ", fmt);
    }
    body += layout.Extra;
    if (layout.WithData) {
        body += Chunk("data", layout.Data);
    }
    std::string out = "RIFF";
    PutLe(out, static_cast<uint32_t>(body.size()), 4);
    return out + body;
}

// A silent 16-bit mono clip of `frames` frames at 44.1 kHz.
inline std::string SilentWav(size_t frames) {
    WavLayout layout;
    layout.SampleRate = 44100;
    layout.Data = std::string(frames * 2, '\0');
    return MakeWav(layout);
}

} // namespace testing_support
