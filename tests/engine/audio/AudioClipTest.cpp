/*
 * Checks how WAV bytes become an AudioClip. Most cases describe a file as a WavLayout, let MakeWav
 * build it in memory and pass it to ParseWav through Parse; good files are compared down to the
 * sample, bad ones must give a null pointer. The last test goes through Resources and a temporary
 * folder instead, which adds lookup by path, naming, sharing and logging.
 */
#include "engine/audio/AudioClip.h"
#include "WavBytes.h"
#include "engine/audio/AudioComponents.h"
#include "engine/core/Resources.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace testing_support;

namespace {

// The span only borrows `bytes`. Callers pass temporaries from MakeWav and read the clip
// afterwards, so the clip has to own its samples once ParseWav returns.
std::shared_ptr<AudioClip> Parse(const std::string& bytes) {
    auto data = reinterpret_cast<const uint8_t*>(bytes.data());
    return AudioClip::ParseWav("Clip", std::span<const uint8_t>(data, bytes.size()));
}

// `frames` counts one sample per channel as a unit, while `samples` is the flat interleaved list:
// two stereo frames are four samples.
struct GoodCase {
    const char* what;
    WavLayout layout;
    int channels;
    size_t frames;
    std::vector<int16_t> samples;
};

TEST(AudioClipTest, DecodesPcmOfEachSupportedShape) {
    WavLayout mono16;
    mono16.Data = Samples16({0, 1000, -1000, 32767, -32768});
    WavLayout stereo16 = mono16;
    stereo16.Channels = 2;
    stereo16.Data = Samples16({1, -1, 2, -2});
    WavLayout mono8;
    mono8.Bits = 8;
    // Each byte b becomes (b - 128) * 256: 0x80 gives 0, 0x00 gives -32768, 0xff gives 32512 and
    // 0xc0 gives 16384. The explicit length keeps the zero byte, which would otherwise end the
    // string; the byte strings below need theirs for the same reason.
    mono8.Data = std::string("\x80\x00\xff\xc0", 4);
    WavLayout extensible = mono16;
    extensible.Format = 0xFFFE;
    // cbSize 22, 16 valid bits, channel mask, then the PCM sub-format GUID.
    extensible.FormatTail =
        std::string("\x16\x00\x10\x00\x04\x00\x00\x00", 8) +
        std::string("\x01\x00\x00\x00\x00\x00\x10\x00\x80\x00\x00\xaa\x00\x38\x9b\x71", 16);
    WavLayout oddChunkFirst = mono16;
    // RIFF chunks start on even offsets, so the three bytes of "abc" are followed by a pad byte. A
    // reader that skips only three would look for the next chunk one byte early.
    oddChunkFirst.Extra = Chunk("LIST", "abc");
    WavLayout partialFrame = stereo16;
    // Three samples in stereo make one and a half frames: 5 and 6 form the only whole one and 7 is
    // dropped.
    partialFrame.Data = Samples16({5, 6, 7});

    std::vector<GoodCase> cases{
        {"16-bit mono", mono16, 1, 5, {0, 1000, -1000, 32767, -32768}},
        {"16-bit stereo, interleaved", stereo16, 2, 2, {1, -1, 2, -2}},
        {"8-bit, unsigned around 128", mono8, 1, 4, {0, -32768, 32512, 16384}},
        {"extensible wrapper around PCM", extensible, 1, 5, {0, 1000, -1000, 32767, -32768}},
        {"odd-sized chunk padded before the data", oddChunkFirst, 1, 5, {0, 1000, -1000, 32767, -32768}},
        {"trailing half frame dropped", partialFrame, 2, 1, {5, 6}},
    };
    for (const GoodCase& c : cases) {
        auto clip = Parse(MakeWav(c.layout));
        ASSERT_TRUE(clip) << c.what;
        EXPECT_EQ(clip->Channels(), c.channels) << c.what;
        EXPECT_EQ(clip->SampleRate(), 8000) << c.what;
        EXPECT_EQ(clip->Frames(), c.frames) << c.what;
        EXPECT_EQ(clip->Samples(), c.samples) << c.what;
        EXPECT_FLOAT_EQ(clip->Length(), static_cast<float>(c.frames) / 8000.0f) << c.what;
    }
}

TEST(AudioClipTest, RejectsTruncatedAndUnsupportedFiles) {
    WavLayout good;
    good.Data = Samples16(std::vector<int16_t>(100, 7));
    // The bad files below are cut or patched from this valid one. The RIFF tag fills bytes 0 to 3
    // and the WAVE tag bytes 8 to 11, so replacing four characters at either place leaves the rest
    // intact.
    std::string whole = MakeWav(good);

    std::vector<std::pair<const char*, std::string>> cases{
        {"empty", ""},
        {"cut inside the header", whole.substr(0, 20)},
        {"cut inside the data", whole.substr(0, whole.size() - 10)},
        {"not RIFF", "RIFX" + whole.substr(4)},
        {"not WAVE", whole.substr(0, 8) + "AVI " + whole.substr(12)},
    };
    // Every variant starts from a fresh copy of the good layout, so a rejection comes from the
    // change made here and not from an earlier variant.
    auto variant = [&](const char* what, auto change) {
        WavLayout layout = good;
        change(layout);
        cases.emplace_back(what, MakeWav(layout));
    };
    variant("float samples", [](WavLayout& s) { s.Format = 3; });
    variant("24-bit samples", [](WavLayout& s) { s.Bits = 24; });
    variant("three channels", [](WavLayout& s) { s.Channels = 3; });
    variant("no sample rate", [](WavLayout& s) { s.SampleRate = 0; });
    variant("no format chunk", [](WavLayout& s) { s.WithFormat = false; });
    variant("no data chunk", [](WavLayout& s) { s.WithData = false; });
    // The wrapper's format code is the one accepted in the test above and only its tail differs,
    // so the parser must look inside the wrapper to turn this down.
    variant("extensible wrapper around floats", [](WavLayout& s) {
        s.Format = 0xFFFE;
        s.FormatTail = std::string("\x16\x00\x20\x00\x04\x00\x00\x00", 8) +
                       std::string("\x03\x00\x00\x00\x00\x00\x10\x00\x80\x00\x00\xaa\x00\x38\x9b\x71", 16);
    });
    for (const auto& [what, bytes] : cases) {
        EXPECT_EQ(Parse(bytes), nullptr) << what;
    }
}

TEST(AudioClipTest, LoadsThroughResourcesByPathAndNamesTheClipAfterItsFile) {
    TempDir assets;
    RegisterAudioComponents();
    Resources::SetRoot(assets.Path());
    assets.Write("Sounds/Cut3.wav", SilentWav(4410));
    assets.Write("Sounds/Broken.wav", SilentWav(4410).substr(0, 60));

    auto clip = Resources::Load<AudioClip>("Sounds/Cut3");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->Name(), "Cut3");
    // 4410 frames at 44100 per second last 0.1 s.
    EXPECT_FLOAT_EQ(clip->Length(), 0.1f);
    EXPECT_EQ(Resources::Load<AudioClip>("Sounds/Cut3"), clip) << "loaded once, then shared";

    // Capture starts after the good load, and the missing sound must leave it empty, so the single
    // line counted at the end belongs to the broken file.
    LogCapture log;
    EXPECT_EQ(Resources::Load<AudioClip>("Sounds/Cut9"), nullptr);
    EXPECT_TRUE(log.Lines.empty()) << "a missing sound is not an error";
    EXPECT_EQ(Resources::Load<AudioClip>("Sounds/Broken"), nullptr);
    ASSERT_EQ(log.Lines.size(), 1u);
    EXPECT_NE(log.Lines[0].find("Broken.wav"), std::string::npos);
}

} // namespace
