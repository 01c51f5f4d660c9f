/*
 * Runs AudioSource against a real OpenAL device whose mixer keeps its own time, so these tests
 * wait on the wall clock and run no world frames. Each test chooses the output with
 * Audio::Initialize, which returns the mode actually in use, and TearDown shuts it down. Covered
 * are the fallback when a device is missing, looping and stopping, clips shared by several
 * sources, and sources that live through a change of output.
 */
#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "support/LogCapture.h"

#include <chrono>
#include <cstdlib>
#include <gtest/gtest.h>
#include <thread>

using namespace engine;
using testing_support::LogCapture;

namespace {

// OpenAL Soft's "null" driver mixes in real time without speakers: the device path runs for real on any
// machine, and tests never make a sound. It must be chosen before OpenAL reads its configuration.
const int g_quietDriver = setenv("ALSOFT_DRIVERS", "null", 1);

// A ramp from 0 to 9900 that repeats every 100 samples, which at 44100 per second is a 441 Hz
// tone.
std::shared_ptr<AudioClip> Tone(float seconds) {
    std::vector<int16_t> samples(static_cast<size_t>(seconds * 44100));
    for (size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<int16_t>((i % 100) * 100);
    }
    return std::make_shared<AudioClip>("Tone", 44100, 1, std::move(samples));
}

// Waits, a few seconds at most, for the mixer thread to reach the end of a clip.
bool StopsWithin(const AudioSource& source, std::chrono::seconds limit) {
    // The deadline turns a clip that never ends into a failed check instead of a hung test. The
    // state is read once more on return, so a clip that ends during the last sleep still counts.
    auto until = std::chrono::steady_clock::now() + limit;
    while (source.IsPlaying() && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return !source.IsPlaying();
}

class DeviceOutputTest : public ::testing::Test {
protected:
    // setenv returns 0 on success. If it failed, the ASSERT keeps the test body from opening a
    // real sound device.
    void SetUp() override { ASSERT_EQ(g_quietDriver, 0); }
    // Fixture members are destroyed after TearDown, so the world's sources outlive the output and
    // must cope with it being gone.
    void TearDown() override { Audio::Shutdown(); }
    World world;
};

TEST_F(DeviceOutputTest, AMissingDeviceGivesOneLogLineAndTheSilentOutput) {
    LogCapture log;
    // The request falls back instead of failing: the caller learns from the returned mode that it
    // got the silent output.
    EXPECT_EQ(Audio::Initialize(AudioMode::Device, "Gridmill: no such device"), AudioMode::Silent);
    EXPECT_EQ(log.Lines.size(), 1u);
    EXPECT_EQ(Audio::Mode(), AudioMode::Silent);

    auto* source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
    source->SetClip(Tone(0.5f));
    source->Play();
    EXPECT_TRUE(source->IsPlaying()) << "silent sources still keep time";
}

TEST_F(DeviceOutputTest, TheDevicePlaysLoopsAndStops) {
    auto* source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
    source->SetClip(Tone(0.05f));
    LogCapture log;
    ASSERT_EQ(Audio::Initialize(AudioMode::Device), AudioMode::Device);
    EXPECT_TRUE(log.Lines.empty());
    AudioListener::SetVolume(0.5f);

    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_TRUE(StopsWithin(*source, std::chrono::seconds(5))) << "a 50 ms clip ends by itself";

    source->SetLoop(true);
    source->SetVolume(0.3f);
    source->Play();
    // 150 ms is three times the clip's length, so a source that ignored the loop flag would have
    // ended by now.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    EXPECT_TRUE(source->IsPlaying()) << "looping goes past the clip's length";
    source->SetLoop(false);
    EXPECT_TRUE(StopsWithin(*source, std::chrono::seconds(5))) << "the pass under way finishes";

    source->SetLoop(true);
    source->Play();
    // Unlike turning the loop off, Stop takes effect at once, so the check below does not wait.
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    AudioListener::SetVolume(1);
}

TEST_F(DeviceOutputTest, OneClipFeedsManySourcesAndIsLetGoWhenNoSourceHoldsIt) {
    ASSERT_EQ(Audio::Initialize(AudioMode::Device), AudioMode::Device);
    auto clip = Tone(0.3f);
    std::vector<AudioSource*> sources;
    for (int i = 0; i < 3; ++i) {
        sources.push_back(GameObject::Create("Speaker")->AddComponent<AudioSource>());
        sources.back()->SetClip(clip);
        sources.back()->Play();
    }
    for (AudioSource* s : sources) {
        EXPECT_TRUE(s->IsPlaying());
    }
    // The weak pointer watches the clip without keeping it alive. After the reset only the
    // sources, and whatever plays for them, can still hold it.
    std::weak_ptr<AudioClip> first = clip;
    clip.reset();
    for (AudioSource* s : sources) {
        // A new clip stops the source and releases the old one, although 0.3 s of tone may not
        // have finished. The first clip must be gone once the third source has switched.
        s->SetClip(Tone(0.3f));
    }
    EXPECT_TRUE(first.expired()) << "stopped voices keep no clip";
    // The fresh clip may sit where the first one was; it must get a buffer of its own, not the old one's.
    sources[0]->Play();
    EXPECT_TRUE(sources[0]->IsPlaying());
}

TEST_F(DeviceOutputTest, SourcesMadeOnTheSilentOutputPlayOnTheDeviceAfterwards) {
    auto* source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
    source->SetClip(Tone(1));
    // Looping rules out a natural end, so when the source is silent after Shutdown, only the
    // shutdown can have stopped it.
    source->SetLoop(true);
    source->Play();
    ASSERT_EQ(Audio::Initialize(AudioMode::Device), AudioMode::Device);
    // Play is called again because playback begun on the silent output does not carry over to the
    // device.
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    Audio::Shutdown();
    EXPECT_EQ(Audio::Mode(), AudioMode::Silent);
    EXPECT_FALSE(source->IsPlaying());
}

} // namespace
