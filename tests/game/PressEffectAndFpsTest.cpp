/*
 * Checks two small UI behaviours frame by frame: the scaling of a pressed button and the on-screen
 * frame rate. Both fixtures own a World and step it with headless frames of 1/60 s, so durations
 * turn into exact frame counts. Presses go through the UI event system at the button's current
 * centre, and the tests then read the scale or alpha from the node. The frame rate is read from
 * the labels drawn in the latest frame.
 */
#include "engine/core/Time.h"
#include "engine/core/Tween.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GUI.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiSystem.h"
#include "game/ui/ShowFPS.h"
#include "game/ui/UIBtnScaleEffect.h"

#include <gtest/gtest.h>

namespace {

// One button on a canvas, pressed and released through the event system as a finger would.
class PressEffectTest : public ::testing::Test {
protected:
    PressEffectTest() {
        engine::GameObject* root = engine::GameObject::CreateUI("UI");
        root->AddComponent<engine::Canvas>();
        engine::GameObject* go = engine::GameObject::CreateUI("Btn_Play", &root->GetTransform());
        Node = go->GetRectTransform();
        Node->SizeDelta = {200, 100};
        go->AddComponent<engine::Image>();
        Button = go->AddComponent<engine::Button>();
        go->AddComponent<game::UIBtnScaleEffect>();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            World.RunHeadlessFrame();
        }
    }
    engine::Vec2 Centre() {
        engine::RectTransform::Rect r = World.System<engine::UiSystem>().ScreenRect(*Node);
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
    void Press() { World.System<engine::UiSystem>().Events().PointerDown(Centre()); }
    void Release() { World.System<engine::UiSystem>().Events().PointerUp(Centre()); }
    float Scale() const { return Node->LocalScale().x; }
    float Alpha() const { return Node->GetComponent<engine::CanvasGroup>()->Alpha; }

    engine::World World;
    engine::RectTransform* Node;
    engine::Button* Button;
};

TEST_F(PressEffectTest, APressShrinksOverItsDurationAndAReleaseSpringsBackInWhatIsLeftOfIt) {
    Frames(1);
    Press();
    // The press lasts 0.2 s, which is 12 frames. With the OutQuad ease, frame 11 has covered 1 -
    // (1/12)² = 0.9931 of the way, giving a scale of 0.85104, just above the bound.
    Frames(11);
    EXPECT_GT(Scale(), 0.851f);
    Frames(1);
    EXPECT_NEAR(Scale(), 0.85f, 1e-5f) << "0.2 s for a resting scale of 1";
    Release();
    Frames(1);
    EXPECT_LT(Scale(), 1.0f) << "(1 - 0.85) x 0.15 = 0.0225 s is more than one frame";
    EXPECT_GT(Scale(), 0.85f);
    Frames(1);
    EXPECT_NEAR(Scale(), 1.0f, 1e-5f);
    EXPECT_FALSE(World.Tweens().IsTweening(*Node));
}

TEST_F(PressEffectTest, AButtonRestingAtScaleTwoShrinksToOnePointSevenOverFourTenths) {
    // Set before the first frame, so the effect takes 2 as its resting scale. The target is 2 x
    // 0.85 = 1.7 and the time 0.4 s, or 24 frames; after 23 the scale is still about 1.7005.
    Node->SetLocalScale({2, 2, 2});
    Frames(1);
    Press();
    Frames(23);
    EXPECT_GT(Scale(), 1.7001f);
    Frames(1);
    EXPECT_NEAR(Scale(), 1.7f, 1e-5f);
    EXPECT_EQ(Node->LocalScale(), (engine::Vec3{Scale(), Scale(), Scale()})) << "uniform on all three axes";
}

TEST_F(PressEffectTest, EveryPressStartsAgainFromTheRestingSize) {
    Frames(1);
    Press();
    Frames(3);
    Release();
    Frames(1);
    Press();
    Frames(1);
    float oneFrame = 1.0f / 60.0f;
    // One frame is 1/12 of the 0.2 s press. OutQuad gives 1 - (11/12)² = 0.1597, so the scale is 1
    // - 0.15 x 0.1597, about 0.976. Continuing from the half-shrunk size would give a smaller
    // value.
    float expected = 1 + (0.85f - 1) * engine::Evaluate(engine::Ease::OutQuad, oneFrame / 0.2f);
    EXPECT_NEAR(Scale(), expected, 1e-4f) << "the same as a first press, one frame in";
}

TEST_F(PressEffectTest, ANonInteractableButtonIsFadedAndIgnoresTouches) {
    Frames(1);
    EXPECT_EQ(Alpha(), 1.0f);
    Button->Interactable = false;
    // The fade follows Interactable when a frame runs, so a frame is needed between changing the
    // flag and reading the alpha.
    Frames(1);
    EXPECT_EQ(Alpha(), 0.6f);
    Press();
    Frames(5);
    EXPECT_EQ(Scale(), 1.0f);
    Release();
    Button->Interactable = true;
    Frames(1);
    EXPECT_EQ(Alpha(), 1.0f);
}

TEST_F(PressEffectTest, AButtonDisabledWhilePressedStaysShrunkUntilTheNextWholePress) {
    Frames(1);
    Press();
    Frames(12);
    Button->Interactable = false;
    // A release is ignored while the button is not interactable, so nothing starts the spring
    // back.
    Release();
    Frames(10);
    EXPECT_NEAR(Scale(), 0.85f, 1e-5f);
    Button->Interactable = true;
    // No frame runs between the two, yet the pair is enough to bring the button back to its
    // resting size.
    Press();
    Release();
    Frames(2);
    EXPECT_NEAR(Scale(), 1.0f, 1e-5f);
}

class ShowFpsTest : public ::testing::Test {
protected:
    ShowFpsTest() { Overlay = engine::GameObject::Create("Fps")->AddComponent<game::ShowFPS>(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            World.RunHeadlessFrame();
        }
    }
    std::string Shown() const {
        const std::vector<engine::GUILabel>& labels = engine::GUI::FrameLabels();
        // With any other number of labels the text reports the count, so a failed comparison shows
        // what was drawn instead.
        return labels.size() == 1 ? labels[0].Text : "(" + std::to_string(labels.size()) + " labels)";
    }

    engine::World World;
    game::ShowFPS* Overlay;
};

TEST_F(ShowFpsTest, ABlackLabelNearTheTopLeftReadsZeroUntilTheFirstHalfSecondHasPassed) {
    // 30 frames make 0.5 s, which does not exceed the interval, so no figure has been taken yet.
    Frames(30);
    EXPECT_EQ(Shown(), "FPS:0.00");
    const engine::GUILabel& label = engine::GUI::FrameLabels().at(0);
    EXPECT_EQ(label.Rect.x, 0);
    EXPECT_EQ(label.Rect.y, 100);
    EXPECT_EQ(label.Rect.width, 300);
    EXPECT_EQ(label.Rect.height, 200);
    EXPECT_EQ(label.FontSize, 30);
    EXPECT_EQ(label.Color, engine::Color::Black());
}

TEST_F(ShowFpsTest, OnASmallerScreenTheLabelShrinksWithIt) {
    // Each expected figure is half of that in the test above; the x position is 0 at any scale.
    World.System<engine::UiSystem>().SetScreenSize({540, 960});
    Frames(1);
    const engine::GUILabel& label = engine::GUI::FrameLabels().at(0);
    EXPECT_EQ(label.Rect.y, 50);
    EXPECT_EQ(label.Rect.width, 150);
    EXPECT_EQ(label.Rect.height, 100);
    EXPECT_EQ(label.FontSize, 15);
}

TEST_F(ShowFpsTest, AtASteadySixtyFramesASecondItReadsSixtyWhateverTheGameTimeScale) {
    // The first figure counts one frame more than the gaps it spans and so reads above 60. Running
    // 120 frames leaves time for a later, steady figure to replace it.
    Frames(120);
    EXPECT_EQ(Shown(), "FPS:60.00");
    // Measured in game time, the same frames would read 60 / 0.25 = 240.
    engine::Time::SetTimeScale(0.25f);
    Frames(120);
    EXPECT_EQ(Shown(), "FPS:60.00") << "measured on real time";
}

TEST_F(ShowFpsTest, AFigureIsTakenOnlyOnceMoreThanTheIntervalHasPassed) {
    auto& clock = dynamic_cast<engine::SimulatedClock&>(*World.GetTime().clock);
    auto frame = [&] {
        // Real time and the frame's step are advanced together by hand. Quarter seconds are exact
        // in binary, so the comparison at exactly 0.5 s is not blurred by rounding.
        clock.Advance(0.25);
        World.RunFrame(0.25);
    };
    frame();
    frame();
    frame();
    EXPECT_EQ(Shown(), "FPS:0.00") << "0.5 s after the start is not yet more than the interval";
    frame();
    // The interval runs from the first frame: three frames span 0.5 s and four span 0.75 s, and 4
    // / 0.75 = 5.33.
    EXPECT_EQ(Shown(), "FPS:5.33") << "four frames, the first one included, over 0.75 s";
}

} // namespace
