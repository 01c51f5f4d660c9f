#include "engine/platform/Haptics.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <vector>

using namespace engine;

namespace {

struct Rumble {
    Uint16 low, high;
};
std::vector<Rumble> g_rumbles;

int RecordRumble(void*, Uint16 low, Uint16 high) {
    g_rumbles.push_back({low, high});
    return 0;
}

// SDL's game-controller subsystem with virtual pads that record the rumbles they are asked for.
class HapticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_rumbles.clear();
        Haptics::SetHandler(nullptr);
    }
    void TearDown() override {
        Haptics::SetHandler(nullptr);
        if (SDL_WasInit(SDL_INIT_GAMECONTROLLER)) {
            SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        }
    }
    void StartControllers(int pads) {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
        for (int i = 0; i < pads; ++i) {
            SDL_VirtualJoystickDesc desc;
            SDL_zero(desc);
            desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
            desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
            desc.naxes = SDL_CONTROLLER_AXIS_MAX;
            desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
            desc.name = "Test pad";
            desc.Rumble = RecordRumble;
            ASSERT_GE(SDL_JoystickAttachVirtualEx(&desc), 0) << SDL_GetError();
        }
    }
    // Ending a rumble is reported too, as a rumble of zero strength; count only the real ones.
    static size_t Taps() {
        size_t n = 0;
        for (const Rumble& r : g_rumbles) {
            n += (r.low > 0 || r.high > 0) ? 1 : 0;
        }
        return n;
    }
};

TEST_F(HapticsTest, ARecorderCountsEveryTapInsteadOfRumbling) {
    StartControllers(1);
    int taps = 0;
    Haptics::SetHandler([&] { ++taps; });
    for (int i = 0; i < 3; ++i) {
        Haptics::LightImpact();
    }
    EXPECT_EQ(taps, 3);
    EXPECT_EQ(Taps(), 0u);
}

TEST_F(HapticsTest, EveryConnectedControllerRumblesBrieflyPerTap) {
    StartControllers(2);
    Haptics::LightImpact();
    EXPECT_EQ(Taps(), 2u);
    // SDL ends a rumble on its first update after the rumble's time is up; the tap is brief.
    SDL_Delay(200);
    SDL_GameControllerUpdate();
    EXPECT_EQ(g_rumbles.size(), 4u) << "both pads were told to stop";
    Haptics::LightImpact();
    EXPECT_EQ(Taps(), 4u);
}

TEST_F(HapticsTest, NothingHappensWhileTheControllerSubsystemIsDown) {
    StartControllers(1);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    Haptics::LightImpact();
    EXPECT_EQ(Taps(), 0u);
    // Starting again afterwards finds the new pads and not the ones from before.
    StartControllers(1);
    Haptics::LightImpact();
    EXPECT_EQ(Taps(), 1u);
}

} // namespace
