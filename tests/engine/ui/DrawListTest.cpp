/*
 * Runs headless frames over small UI trees and checks the draw list that comes out: its order,
 * colours, fill, borders, text and screen rectangles. A test builds nodes with the fixture's
 * helpers, calls Frame() and compares the items by name or field. Expected rectangles are in
 * screen pixels with y upwards, so canvas units are first multiplied by the canvas scale. The last
 * test adds immediate GUI labels, which are asked for anew in each pass and land after the canvas
 * items.
 */
#include "UiFixture.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GUI.h"
#include "engine/ui/Text.h"

#include <string>
#include <vector>

using namespace engine;
using ui_test::ExpectRect;

namespace {

// Items without a source object come from GUI labels, so they are named by their text with a
// "label:" prefix.
std::vector<std::string> SourceNames(const std::vector<UiDrawItem>& items) {
    std::vector<std::string> names;
    for (const UiDrawItem& item : items) {
        names.push_back(item.Source ? item.Source->Name() : "label:" + item.Content);
    }
    return names;
}

// An opaque white 64 x 32 texture at four bytes per pixel. The border is what makes the sprite
// sliceable.
std::shared_ptr<Sprite> BorderedSprite() {
    auto texture = std::make_shared<Texture>(64, 32, std::vector<uint8_t>(64 * 32 * 4, 255));
    return Sprite::FromTexture(texture, {8, 4, 8, 4});
}

class DrawListTest : public ui_test::UiFixture {
protected:
    // Hands out a reference rather than a copy, so check the items before running another frame.
    const std::vector<UiDrawItem>& Frame() {
        world.RunHeadlessFrame();
        return Ui().DrawList();
    }
};

TEST_F(DrawListTest, ItemsFollowDrawingOrderCanvasesBySortingOrder) {
    Image* back = Box("Back", 0, 0, 1080, 1920);
    Box("Child", 0, 0, 10, 10, &back->GetTransform());
    Box("Front", 0, 0, 10, 10);
    GameObject* overlay = GameObject::CreateUI("Overlay");
    overlay->AddComponent<Canvas>()->SortingOrder = 5;
    overlay->AddComponent<Image>();
    GameObject* under = GameObject::CreateUI("Under");
    under->AddComponent<Canvas>()->SortingOrder = -1;
    under->AddComponent<Image>();
    // A canvas inside another is part of its tree, not a canvas of its own.
    auto* nested = Box("Nested", 0, 0, 10, 10);
    nested->GetGameObject().AddComponent<Canvas>()->SortingOrder = 100;
    // Under (-1) comes first and Overlay (5) last, with the fixture's own canvas between them.
    // Nested keeps its place in that tree: its 100 would otherwise put it after Overlay.
    EXPECT_EQ(SourceNames(Frame()),
              (std::vector<std::string>{"Under", "Back", "Child", "Front", "Nested", "Overlay"}));
}

TEST_F(DrawListTest, CanvasGroupsMultiplyAlphaAndHideWhatTheyMakeInvisible) {
    Image* panel = Box("Panel", 0, 0, 100, 100);
    panel->GetGameObject().AddComponent<CanvasGroup>()->Alpha = 0.5f;
    Image* row = Box("Row", 0, 0, 100, 100, &panel->GetTransform());
    row->Color = {1, 0, 0, 0.8f};
    row->GetGameObject().AddComponent<CanvasGroup>()->Alpha = 0.5f;
    Image* hidden = Box("Hidden", 0, 0, 10, 10, &row->GetTransform());
    auto* fade = hidden->GetGameObject().AddComponent<CanvasGroup>();
    fade->Alpha = 0;

    const auto& items = Frame();
    // Hidden has a total alpha of zero and gets no item at all, rather than a transparent one.
    ASSERT_EQ(SourceNames(items), (std::vector<std::string>{"Panel", "Row"}));
    EXPECT_FLOAT_EQ(items[0].Color.a, 0.5f);
    // The image's own alpha times both groups: 0.8 * 0.5 * 0.5 = 0.2. The red channel stays 1, as
    // groups touch only alpha here.
    EXPECT_FLOAT_EQ(items[1].Color.a, 0.2f);
    EXPECT_EQ(items[1].Color.r, 1);

    // A disabled group no longer counts.
    fade->SetEnabled(false);
    EXPECT_EQ(Frame().size(), 3u);
}

TEST_F(DrawListTest, FilledImagesShowOnlyTheirFilledPart) {
    // Origin 0 fills from the left or bottom edge, origin 1 from the right or top. A quarter of
    // the 200 wide bar is 50, so origin 1 starts at 300 - 50 = 250.
    struct Case {
        ImageFillMethod method;
        int origin;
        float amount;
        RectTransform::Rect fill;
    };
    // The image covers x 100..300, y 50..150.
    const Case cases[] = {
        {ImageFillMethod::Horizontal, 0, 0.25f, {100, 50, 50, 100}},
        {ImageFillMethod::Horizontal, 1, 0.25f, {250, 50, 50, 100}},
        {ImageFillMethod::Vertical, 0, 0.5f, {100, 50, 200, 50}},
        {ImageFillMethod::Vertical, 1, 0.5f, {100, 100, 200, 50}},
        {ImageFillMethod::Horizontal, 0, 1.5f, {100, 50, 200, 100}},
    };
    Image* bar = Box("Progress", 100, 50, 200, 100);
    bar->Type = ImageType::Filled;
    for (const Case& c : cases) {
        bar->FillMethod = c.method;
        bar->FillOrigin = c.origin;
        bar->FillAmount = c.amount;
        const auto& items = Frame();
        ASSERT_EQ(items.size(), 1u);
        EXPECT_TRUE(items[0].Filled);
        EXPECT_EQ(items[0].FillReverse, c.origin == 1);
        // An amount above 1 is cut to 1, so 1.5 gives the same rectangle as a full bar.
        EXPECT_FLOAT_EQ(items[0].FillAmount, std::min(c.amount, 1.0f));
        // ScreenRect stays the whole image whatever the amount; the visible part is reported apart
        // in FillRect.
        ExpectRect(items[0].ScreenRect, {100, 50, 200, 100});
        ExpectRect(items[0].FillRect, c.fill);
    }
    // With nothing filled the image drops out of the list, as an invisible one does.
    bar->FillAmount = 0;
    EXPECT_TRUE(Frame().empty());
}

TEST_F(DrawListTest, SlicedImagesKeepTheirBordersAtCanvasScale) {
    // Half the 1080 x 1920 reference size in both directions, which gives a canvas scale of 0.5.
    Ui().SetScreenSize({540, 960});
    Image* panel = Box("Panel", 0, 0, 400, 200);
    panel->Sprite = BorderedSprite();
    panel->GetTransform().SetLocalScale({2, 2, 1});
    struct Case {
        ImageType type;
        bool sliced, filled;
    };
    // A bordered sprite in a filled image is sliced too: the progress bar's rounded ends.
    const Case cases[] = {
        {ImageType::Simple, false, false}, {ImageType::Sliced, true, false}, {ImageType::Filled, true, true}};
    // Simple ignores the sprite's border, so the border fields are compared only for the sliced
    // cases.
    for (const Case& c : cases) {
        panel->Type = c.type;
        const auto& items = Frame();
        ASSERT_EQ(items.size(), 1u);
        EXPECT_EQ(items[0].Sliced, c.sliced);
        EXPECT_EQ(items[0].Filled, c.filled);
        EXPECT_EQ(items[0].Texture, panel->Sprite->GetTexture());
        if (c.sliced) {
            EXPECT_EQ(items[0].Border, (SpriteBorder{8, 4, 8, 4}));
            // Half a screen pixel per canvas unit, twice over for the node's scale.
            EXPECT_FLOAT_EQ(items[0].BorderScale, 1);
        }
    }
}

TEST_F(DrawListTest, TextsCarryTheirSizeInScreenPixelsAndSkipWhenEmpty) {
    Ui().SetScreenSize({540, 960});
    RectTransform& node = Node("Money", {0, 1}, {0, 1}, {0, 1}, {20, -20}, {300, 80});
    auto* money = node.GetGameObject().AddComponent<Text>();
    money->FontSize = 45;
    money->Alignment = TextAnchor::MiddleRight;
    money->Color = {1, 0.8f, 0, 1};
    // The node and its Text exist already, but empty content yields no item.
    EXPECT_TRUE(Frame().empty());

    money->Content = "1,000K";
    const auto& items = Frame();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].Kind, UiDrawKind::Text);
    EXPECT_EQ(items[0].Content, "1,000K");
    // 45 canvas units at scale 0.5 are 22.5 pixels, rounded up to a whole font size of 23.
    EXPECT_EQ(items[0].FontSize, 23);
    EXPECT_EQ(items[0].Alignment, TextAnchor::MiddleRight);
    EXPECT_EQ(items[0].Color, (Color{1, 0.8f, 0, 1}));
    // The pivot is the top-left corner, 20 units in from the screen's top-left. The top edge is
    // (1920 - 20) * 0.5 = 950, and 40 pixels of height put the bottom at 910.
    ExpectRect(items[0].ScreenRect, {10, 910, 150, 40});
}

// Draws the frame rate the way the overlay does, and a second label in the default colour.
class Overlay : public Behaviour {
public:
    std::string Figure = "FPS:60.00";
    // The colour is state that later labels pick up: "plain" is issued before SetColor and stays
    // white, while the figure after it is black.
    void OnGUI() override {
        GUI::Label({0, 0, 100, 20}, "plain");
        GUI::SetColor(Color::Black());
        GUIStyle style;
        style.FontSize = 30;
        GUI::Label({0, 100, 300, 200}, Figure, style);
    }
};

TEST_F(DrawListTest, GuiLabelsLastOneFrameAndDrawOverEverything) {
    Box("Back", 0, 0, 1080, 1920);
    auto* overlay = GameObject::Create("FPS")->AddComponent<Overlay>();
    std::vector<std::vector<UiDrawItem>> presented;
    // Each call stores a copy of the list, so the size of presented counts the frames shown and
    // the first entry survives later frames.
    Ui().SetPresenter([&](const std::vector<UiDrawItem>& items) { presented.push_back(items); });
    world.RunHeadlessFrame();

    const auto& labels = GUI::FrameLabels();
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_EQ(labels[0].Text, "plain");
    EXPECT_EQ(labels[0].Color, Color::White());
    EXPECT_EQ(labels[1].Text, "FPS:60.00");
    EXPECT_EQ(labels[1].FontSize, 30);
    EXPECT_EQ(labels[1].Color, Color::Black());
    const auto& items = Ui().DrawList();
    EXPECT_EQ(SourceNames(items), (std::vector<std::string>{"Back", "label:plain", "label:FPS:60.00"}));
    // Placed from the top of a 1920 pixel screen.
    ExpectRect(items[2].ScreenRect, {0, 1620, 300, 200});
    ASSERT_EQ(presented.size(), 1u);
    EXPECT_EQ(presented[0].size(), 3u);

    // Each pass starts white again, and labels nobody asks for again are gone.
    overlay->Figure = "FPS:59.50";
    world.RunHeadlessFrame();
    // The previous pass ended with black, so white here shows that the colour does not leak from
    // one pass into the next.
    EXPECT_EQ(GUI::FrameLabels()[0].Color, Color::White());
    EXPECT_EQ(GUI::FrameLabels()[1].Text, "FPS:59.50");
    // A disabled behaviour gets no OnGUI call, so the next frame has no labels and only Back is
    // left to draw.
    overlay->SetEnabled(false);
    world.RunHeadlessFrame();
    EXPECT_TRUE(GUI::FrameLabels().empty());
    EXPECT_EQ(Ui().DrawList().size(), 1u);
}

} // namespace
