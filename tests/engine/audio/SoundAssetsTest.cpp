/*
 * Loads the sound files from the test assets folder through Resources and judges their samples
 * directly, with nothing played. It checks format, length and loudness, quiet ends on the effects,
 * a smooth loop point in the music, and that the cutting sounds are not copies of one another. The
 * files must exist before the tests run; one that does not load fails by name.
 */
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioComponents.h"
#include "engine/core/Resources.h"

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>

using namespace engine;

namespace {

// The sounds the build generates, read back through the game's own loader.
class SoundAssetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterAudioComponents();
        Resources::SetRoot(GRIDMILL_TEST_ASSETS);
    }
};

// The largest jump between neighbouring samples. The subtraction is done in int, so even -32768 to
// 32767, a step of 65535, does not overflow. A list with fewer than two samples gives 0.
int MaxStep(const std::vector<int16_t>& s) {
    int step = 0;
    for (size_t i = 1; i < s.size(); ++i) {
        step = std::max(step, std::abs(s[i] - s[i - 1]));
    }
    return step;
}

TEST_F(SoundAssetsTest, EverySoundIsMono44kAndWithinItsLength) {
    struct Case {
        const char* name;
        float minSeconds, maxSeconds;
    };
    // The lower bound is included and the upper one is not: a click of exactly 0.15 s would be too
    // long.
    const Case cases[] = {{"BGM", 16, 30},         {"Cut2", 0.05f, 0.4f}, {"Cut3", 0.05f, 0.4f},
                          {"Cut4", 0.05f, 0.4f},   {"Cut5", 0.05f, 0.4f}, {"Gold1", 0.1f, 0.5f},
                          {"Gold2", 0.1f, 0.5f},   {"Gold3", 0.1f, 0.5f}, {"Finish", 1.2f, 1.8f},
                          {"UI_Btn", 0.02f, 0.15f}};
    for (const Case& c : cases) {
        auto clip = Resources::Load<AudioClip>(std::string("Sounds/") + c.name);
        ASSERT_TRUE(clip) << c.name;
        EXPECT_EQ(clip->Name(), c.name);
        EXPECT_EQ(clip->Channels(), 1) << c.name;
        EXPECT_EQ(clip->SampleRate(), 44100) << c.name;
        EXPECT_GE(clip->Length(), c.minSeconds) << c.name;
        EXPECT_LT(clip->Length(), c.maxSeconds) << c.name;
        auto [low, high] = std::minmax_element(clip->Samples().begin(), clip->Samples().end());
        // The peak must pass 8000, about a quarter of full scale. Touching either end of the
        // 16-bit range counts as clipping, so 32766 passes and 32767 fails.
        EXPECT_GT(*high, 8000) << c.name << " is audible";
        EXPECT_GT(*low, -32768) << c.name << " is not clipped";
        EXPECT_LT(*high, 32767) << c.name << " is not clipped";
    }
}

TEST_F(SoundAssetsTest, EffectsStartAndEndInSilenceAndTheMusicLoopHasNoSeam) {
    for (const char* name : {"Cut2", "Cut3", "Cut4", "Cut5", "Gold1", "Gold2", "Gold3", "Finish", "UI_Btn"}) {
        auto clip = Resources::Load<AudioClip>(std::string("Sounds/") + name);
        ASSERT_TRUE(clip) << name;
        // 64 is about 0.2% of full scale, so a small offset is allowed while a jump big enough to
        // click is not.
        EXPECT_LT(std::abs(clip->Samples().front()), 64) << name << " starts with a click";
        EXPECT_LT(std::abs(clip->Samples().back()), 64) << name << " ends with a click";
    }
    auto music = Resources::Load<AudioClip>("Sounds/BGM");
    ASSERT_TRUE(music);
    const auto& s = music->Samples();
    // Going from the last sample back to the first must be no bigger a step than the track takes anyway.
    EXPECT_LE(std::abs(s.front() - s.back()), MaxStep(s) / 4);
}

TEST_F(SoundAssetsTest, TheCuttingSoundsDifferFromEachOther) {
    std::vector<std::shared_ptr<AudioClip>> cuts;
    for (const char* name : {"Cut2", "Cut3", "Cut4", "Cut5"}) {
        cuts.push_back(Resources::Load<AudioClip>(std::string("Sounds/") + name));
        ASSERT_TRUE(cuts.back()) << name;
    }
    for (size_t a = 0; a < cuts.size(); ++a) {
        // Starting after `a` compares each pair once and no clip with itself: four clips give six
        // comparisons. Clips of different length count as different too.
        for (size_t b = a + 1; b < cuts.size(); ++b) {
            EXPECT_NE(cuts[a]->Samples(), cuts[b]->Samples()) << cuts[a]->Name() << " " << cuts[b]->Name();
        }
    }
}

} // namespace
