/*
 * Tests work spread over game time: delayed routines owned by a behaviour, and tweens that move a
 * transform from one value to another. Both advance only when the world runs a frame of 1/60 s, so
 * the tests turn durations into frame counts and look just before and after the expected moment.
 * They also cover how such work ends early, through deactivation, disabling, stopping, killing or
 * destruction of the target.
 */
#include "engine/core/Behaviour.h"
#include "engine/core/Routines.h"
#include "engine/core/Tween.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

struct Owner : Behaviour {
    int fired = 0;
};

class RoutinesTest : public ::testing::Test {
protected:
    // Rounds to the nearest whole number of frames: 0.45 s gives 27 and 0.1 s gives 6, so the
    // first test looks at frames 27 and 33, either side of the 30 that make 0.5 s.
    void RunSeconds(double seconds) {
        int frames = static_cast<int>(seconds * 60 + 0.5);
        for (int i = 0; i < frames; ++i) {
            world.RunHeadlessFrame();
        }
    }
    World world;
};

TEST_F(RoutinesTest, RunsAfterItsDelayOfGameTime) {
    auto* owner = GameObject::Create("A")->AddComponent<Owner>();
    owner->StartRoutine(0.5f, [owner] { ++owner->fired; });
    RunSeconds(0.45);
    EXPECT_EQ(owner->fired, 0);
    RunSeconds(0.1);
    EXPECT_EQ(owner->fired, 1);
    RunSeconds(1);
    EXPECT_EQ(owner->fired, 1) << "a routine runs once";
}

TEST_F(RoutinesTest, EndsWhenItsObjectIsDeactivatedOrItsOwnerDisabled) {
    struct Case {
        const char* name;
        void (*interrupt)(Owner&);
    };
    const Case cases[] = {
        {"object deactivated", [](Owner& o) { o.GetGameObject().SetActive(false); }},
        {"parent deactivated", [](Owner& o) { o.GetTransform().Parent()->GetGameObject().SetActive(false); }},
        {"owner disabled", [](Owner& o) { o.SetEnabled(false); }},
        {"stopped", [](Owner& o) { o.StopAllRoutines(); }},
    };
    for (const Case& c : cases) {
        GameObject* parent = GameObject::Create("P");
        auto* owner = GameObject::Create("A", &parent->GetTransform())->AddComponent<Owner>();
        owner->StartRoutine(0.2f, [owner] { ++owner->fired; });
        // Everything is switched back on before any frame runs, so a routine that was merely
        // paused, or checked only when due, would still fire. It has to be dropped at the
        // interruption itself.
        c.interrupt(*owner);
        owner->GetGameObject().SetActive(true);
        parent->SetActive(true);
        owner->SetEnabled(true);
        RunSeconds(0.5);
        EXPECT_EQ(owner->fired, 0) << c.name;
        EXPECT_EQ(world.Routines().PendingCount(), 0u) << c.name;
    }
}

TEST_F(RoutinesTest, ABodyMayStartTheNextRoutine) {
    auto* owner = GameObject::Create("A")->AddComponent<Owner>();
    // Captures itself by reference so that each run can schedule the next; the variable must
    // therefore outlive every run, and no frame runs after this test ends.
    std::function<void()> again = [owner, &again] {
        ++owner->fired;
        owner->StartRoutine(0.5f, again);
    };
    owner->StartRoutine(0.5f, again);
    // Gives 121 frames, one more than 2 s, so rounding cannot delay the fourth run at 2.0 s beyond
    // the check. The earlier ones fall at 0.5, 1.0 and 1.5 s.
    RunSeconds(2.01);
    EXPECT_EQ(owner->fired, 4);
}

TEST_F(RoutinesTest, AnInactiveOwnerCannotStartOne) {
    GameObject* go = GameObject::Create("A");
    auto* owner = go->AddComponent<Owner>();
    go->SetActive(false);
    // Zero is the result for a refused start; the later activation must not revive the request.
    EXPECT_EQ(owner->StartRoutine(0.1f, [owner] { ++owner->fired; }), 0u);
    go->SetActive(true);
    RunSeconds(0.5);
    EXPECT_EQ(owner->fired, 0);
}

class TweenTest : public ::testing::Test {
protected:
    World world;
    // Declared after world because members are initialised in order, and creating an object needs
    // the world in place.
    Transform& node = GameObject::Create("Node")->GetTransform();
};

TEST_F(TweenTest, ScaleReachesItsEndValueAndStops) {
    world.Tweens().Scale(node, Vec3::One(), Vec3{1.4f, 1.4f, 1.4f}, {0.2f});
    EXPECT_EQ(node.LocalScale(), Vec3::One()) << "set to the start value at once";
    // 0.2 s is 12 frames, so after 11 the scale must still be short of the end, and the twelfth
    // must land on it.
    for (int i = 0; i < 11; ++i) {
        world.RunHeadlessFrame();
        EXPECT_LT(node.LocalScale().x, 1.4f);
    }
    world.RunHeadlessFrame();
    EXPECT_FLOAT_EQ(node.LocalScale().x, 1.4f);
    EXPECT_FALSE(world.Tweens().IsTweening(node));
}

TEST_F(TweenTest, KillStopsWhereItStandsWithoutCompleting) {
    world.Tweens().Scale(node, Vec3::One(), Vec3{2, 2, 2}, {1.0f, Ease::Linear});
    for (int i = 0; i < 30; ++i) {
        world.RunHeadlessFrame();
    }
    // Half of the 60 frames have run, so the linear scale stands at about 1 + 0.5 = 1.5 and must
    // stay there.
    world.Tweens().Kill(node);
    float halfway = node.LocalScale().x;
    EXPECT_NEAR(halfway, 1.5f, 0.02f);
    for (int i = 0; i < 60; ++i) {
        world.RunHeadlessFrame();
    }
    EXPECT_FLOAT_EQ(node.LocalScale().x, halfway);
}

TEST_F(TweenTest, DefaultEaseIsOutQuadratic) {
    // Only the duration is given, so the default ease applies; a linear one would stand at 0.5
    // after 30 frames.
    world.Tweens().Scale(node, Vec3{0, 0, 0}, Vec3{1, 1, 1}, {1.0f});
    for (int i = 0; i < 30; ++i) {
        world.RunHeadlessFrame();
    }
    EXPECT_NEAR(node.LocalScale().x, 0.75f, 0.01f) << "t(2 - t) at t = 0.5";
}

TEST_F(TweenTest, InfiniteLinearRotationTurnsAFullCircleAndRestarts) {
    // A loop count of -1 repeats without end. After 45 frames the angle is 0.75 * 360 = 270, and
    // 60 more frames add one whole turn, which brings it back to 270.
    world.Tweens().LocalRotate(node, {0, 0, 0}, {0, 360, 0}, {1.0f, Ease::Linear, -1});
    for (int i = 0; i < 45; ++i) {
        world.RunHeadlessFrame();
    }
    EXPECT_NEAR(node.LocalEulerAngles().y, 270, 0.5) << "the full turn, not the shortest way";
    for (int i = 0; i < 60; ++i) {
        world.RunHeadlessFrame();
    }
    EXPECT_NEAR(node.LocalEulerAngles().y, 270, 0.5);
    EXPECT_TRUE(world.Tweens().IsTweening(node));
}

TEST_F(TweenTest, ATweenOnADestroyedTargetIsDropped) {
    world.Tweens().Scale(node, Vec3::One(), Vec3{2, 2, 2}, {1.0f});
    GameObject::Destroy(&node.GetGameObject());
    // The target goes at the end of this frame, and the second frame makes the tweens meet a
    // target that no longer exists.
    world.RunHeadlessFrame();
    world.RunHeadlessFrame();
    EXPECT_EQ(world.Tweens().ActiveCount(), 0u);
}

TEST_F(TweenTest, SizeTweenChangesTheRectangle) {
    auto* rect = GameObject::CreateUI("R")->GetRectTransform();
    world.Tweens().Size(*rect, {100, 100}, {200, 50}, {0.5f, Ease::Linear});
    // 0.5 s is 30 frames and one is spare for rounding. The comparison is exact, so the tween must
    // finish on the end value itself.
    for (int i = 0; i < 31; ++i) {
        world.RunHeadlessFrame();
    }
    EXPECT_EQ(rect->SizeDelta, (Vec2{200, 50}));
}

} // namespace
