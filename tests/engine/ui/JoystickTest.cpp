/*
 * Feeds a Joystick directly and through a scripted source, without pointer input, and checks the
 * direction it reports, also after a release and after its object is hidden.
 */
#include "engine/ui/Joystick.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

TEST(JoystickTest, DirectionIsClampedToUnitLengthAndZeroWhenReleased) {
    World world;
    auto* stick = GameObject::Create("JoyStick")->AddComponent<Joystick>();
    struct Case {
        Vec2 raw, expected;
    };
    // Within unit length the input passes unchanged, (3, 4) is divided by its length 5, and a
    // length of about 0.014 counts as no input.
    const Case cases[] = {
        {{0.5f, 0}, {0.5f, 0}},
        {{3, 4}, {0.6f, 0.8f}},
        {{0.01f, 0.01f}, {0, 0}},
    };
    for (const Case& c : cases) {
        stick->SetInput(c.raw);
        EXPECT_NEAR(stick->Direction().x, c.expected.x, 1e-6f);
        EXPECT_NEAR(stick->Direction().y, c.expected.y, 1e-6f);
    }
    stick->Release();
    EXPECT_EQ(stick->Direction(), (Vec2{0, 0}));
}

TEST(JoystickTest, AScriptedSourceDrivesItEveryFrameAndHidingReleasesIt) {
    World world;
    GameObject* go = GameObject::Create("JoyStick");
    auto* stick = go->AddComponent<Joystick>();
    int frame = 0;
    stick->SetInputSource([&] { return frame++ < 2 ? Vec2{0, 1} : Vec2{0, 0}; });
    world.RunHeadlessFrame();
    EXPECT_EQ(stick->Direction(), (Vec2{0, 1}));
    // Set to something other than zero first, so that the zero below can only come from hiding the
    // object.
    stick->SetInput({1, 0});
    go->SetActive(false);
    EXPECT_EQ(stick->Direction(), (Vec2{0, 0}));
}

} // namespace
