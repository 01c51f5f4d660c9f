/*
 * Checks where the layout puts UI nodes on the screen, from anchors, pivots, offsets and scales to
 * pixel rectangles. Tests build nodes below the fixture's root canvas, sometimes change the screen
 * size, and compare Ui().ScreenRect with values worked out by hand. No frame is run: the
 * rectangles follow changes to the fields at once. Node fields are in canvas units against a 1080
 * x 1920 reference, and results are in pixels from the lower-left corner.
 */
#include "UiFixture.h"

#include "engine/ui/Canvas.h"

using namespace engine;
using ui_test::ExpectRect;

namespace {

class LayoutTest : public ui_test::UiFixture {};

TEST_F(LayoutTest, TheCanvasScalesByTheSmallerRatioSoTheReferenceAreaAlwaysFits) {
    struct Case {
        Vec2 screen;
        float scale;
        Vec2 canvasSize;
    };
    const Case cases[] = {
        {{1080, 1920}, 1, {1080, 1920}},
        {{540, 960}, 0.5f, {1080, 1920}},
        // A square screen is limited by its height: the canvas grows wider than the reference.
        {{1080, 1080}, 0.5625f, {1920, 1920}},
        // A tall narrow phone is limited by its width: the canvas grows taller.
        {{720, 1600}, 2.0f / 3, {1080, 2400}},
    };
    for (const Case& c : cases) {
        Ui().SetScreenSize(c.screen);
        // For the square screen the ratios are 1080 / 1080 = 1 and 1080 / 1920 = 0.5625. The
        // smaller one wins, and the canvas becomes 1080 / 0.5625 = 1920 units each way.
        EXPECT_NEAR(canvas->ScaleFactor(), c.scale, 1e-6f) << c.screen.x << "x" << c.screen.y;
        EXPECT_NEAR(canvas->Size().x, c.canvasSize.x, 1e-3f);
        EXPECT_NEAR(canvas->Size().y, c.canvasSize.y, 1e-3f);
        ExpectRect(Ui().ScreenRect(*rootRect), {0, 0, c.screen.x, c.screen.y});
    }
}

TEST_F(LayoutTest, AnchoredAndStretchedRectanglesLandWhereTheirFieldsSay) {
    Ui().SetScreenSize({540, 960});
    struct Case {
        const char* what;
        Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
        RectTransform::Rect screen;
    };
    // Where anchors differ, the size delta adds to the span between them. The bottom strip is 1080
    // - 100 = 980 units wide, centred with 50 left on each side, and at scale 0.5 that gives x 25
    // and width 490.
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}, {245, 455, 50, 50}},
        {"top right corner", {1, 1}, {1, 1}, {1, 1}, {-20, -20}, {200, 100}, {430, 900, 100, 50}},
        {"bottom strip", {0, 0}, {1, 0}, {0.5f, 0}, {0, 50}, {-100, 300}, {25, 25, 490, 150}},
        {"full stretch", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0, 540, 960}},
    };
    for (const Case& c : cases) {
        RectTransform& node =
            Node(c.what, c.anchorMin, c.anchorMax, c.pivot, c.anchoredPosition, c.sizeDelta);
        SCOPED_TRACE(c.what);
        ExpectRect(Ui().ScreenRect(node), c.screen);
    }
}

TEST_F(LayoutTest, OffsetsStretchAChildInsideItsParent) {
    RectTransform& panel = Node("Panel", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 400});
    RectTransform& inner = Node("Inner", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, &panel);
    inner.SetOffsetMin({10, 20});
    // The upper offset counts from the parent's top-right corner, so negative values move the edge
    // inwards: 840 - 30 = 810 and 1160 - 40 = 1120.
    inner.SetOffsetMax({-30, -40});
    // The panel spans x 240..840, y 760..1160 on the 1080 x 1920 reference screen.
    ExpectRect(Ui().ScreenRect(inner), {250, 780, 560, 340});
}

TEST_F(LayoutTest, LocalScaleShrinksAboutThePivotAndCarriesToChildren) {
    RectTransform& button = Node("Button", {0, 0}, {0, 0}, {0.5f, 0.5f}, {500, 500}, {200, 100});
    RectTransform& label = Node("Label", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}, &button);
    button.SetLocalScale({0.5f, 0.5f, 1});
    ExpectRect(Ui().ScreenRect(button), {450, 475, 100, 50});
    // The label is 180 x 80 before scaling, 20 less than the button each way. The button's 0.5
    // halves that to 90 x 40 and also halves the margin of 10 to 5.
    ExpectRect(Ui().ScreenRect(label), {455, 480, 90, 40});

    // Pivot at the lower-left corner: the corner stays put.
    button.Pivot = {0, 0};
    button.AnchoredPosition = {100, 100};
    ExpectRect(Ui().ScreenRect(button), {100, 100, 100, 50});
}

TEST_F(LayoutTest, ARectangleSqueezedBelowZeroShowsNothing) {
    // The fuel gauge's level is set to the fuel left, which can dip below zero for a frame.
    RectTransform& gauge = Node("Fuel", {0, 0}, {0, 0}, {0.5f, 0}, {100, 100}, {40, -30});
    RectTransform::Rect r = Ui().ScreenRect(gauge);
    // A negative size is cut to zero in that direction alone; the width is untouched.
    EXPECT_EQ(r.height, 0);
    EXPECT_EQ(r.width, 40);
}

TEST_F(LayoutTest, ScreenPointsAndCanvasPositionsConvertBothWays) {
    Ui().SetScreenSize({1080, 1080});
    // The square screen has scale 0.5625, so 540 / 0.5625 = 960 and 270 / 0.5625 = 480.
    Vec2 canvasPoint = canvas->ScreenToCanvas({540, 270});
    EXPECT_NEAR(canvasPoint.x, 960, 1e-3f);
    EXPECT_NEAR(canvasPoint.y, 480, 1e-3f);
    Vec2 back = canvas->CanvasToScreen(canvasPoint);
    EXPECT_NEAR(back.x, 540, 1e-3f);
    EXPECT_NEAR(back.y, 270, 1e-3f);
}

TEST_F(LayoutTest, SetScreenPositionPutsThePivotOnTheScreenPoint) {
    Ui().SetScreenSize({540, 960});
    // A label floating over a world point, inside a scaled, off-centre panel.
    RectTransform& panel = Node("Panel", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-200, -200});
    panel.SetLocalScale({2, 2, 1});
    RectTransform& label = Node("GoldCreate", {1, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {80, 40}, &panel);
    // The conversion has to undo the panel's scale of 2 and its inset as well as the canvas scale.
    // The pivot {0.5, 0} is the middle of the bottom edge, which is why the checks use the centre
    // in x but the lower edge in y.
    Ui().SetScreenPosition(label, {300, 120});
    RectTransform::Rect r = Ui().ScreenRect(label);
    EXPECT_NEAR(r.x + r.width / 2, 300, 1e-3f);
    EXPECT_NEAR(r.y, 120, 1e-3f);
}

TEST_F(LayoutTest, NodesOutsideACanvasHaveNoScreenRectangle) {
    auto* loose = GameObject::CreateUI("Loose")->GetRectTransform();
    // An object made without UI layout breaks the chain: the node below it has no rectangle,
    // although the canvas is further up the same tree.
    GameObject* plain = GameObject::Create("Plain", rootRect);
    auto* under = GameObject::CreateUI("UnderPlain", &plain->GetTransform())->GetRectTransform();
    for (RectTransform* node : {loose, under}) {
        RectTransform::Rect r = Ui().ScreenRect(*node);
        EXPECT_EQ(r.width, 0) << node->Name();
        EXPECT_EQ(r.height, 0) << node->Name();
    }
}

} // namespace
