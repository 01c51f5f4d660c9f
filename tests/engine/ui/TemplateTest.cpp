/*
 * Exercises the path from files on disk to live UI objects: sprites read from a picture plus an
 * optional JSON side file, and templates that turn JSON into components with their fields set. The
 * fixture writes the pictures and side files to a temporary folder and points the static Resources
 * loader at it, so the real loaders run. Template tests then instantiate the JSON and read the
 * fields back from the components. Names the template cannot match are expected in the log, with
 * the field left at its default.
 */
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Resources.h"
#include "engine/core/Texture.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiSystem.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace engine;
using testing_support::LogCapture;
using testing_support::TempDir;

namespace {

class TemplateTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterUiComponents();
        Resources::SetRoot(assets.Path());
        // Four bytes for one pixel, so 40 * 20 * 4 gives 3200 bytes, all at 255.
        Texture picture(40, 20, std::vector<uint8_t>(40 * 20 * 4, 255));
        std::filesystem::create_directories(assets.Path() / "UI/Sprites");
        ASSERT_TRUE(picture.SavePng((assets.Path() / "UI/Sprites/Bar.png").string()));
        ASSERT_TRUE(picture.SavePng((assets.Path() / "UI/Sprites/Plain.png").string()));
        ASSERT_TRUE(picture.SavePng((assets.Path() / "UI/Sprites/Odd.png").string()));
        assets.Write("UI/Sprites/Bar.sprite.json", R"({"border":[6,5,6,5]})");
        // Both values are too large on purpose. The rectangle starts at x 20 and is 40 wide, so it
        // would end at 60 on a picture 40 wide, and the side borders of 30 and 30 exceed whatever
        // width is left.
        assets.Write("UI/Sprites/Odd.sprite.json", R"({"border":[30,2,30,2],"rect":[20,0,40,10]})");
    }
    // The cache is static and outlives the fixture, while the files behind it go away with the
    // temporary folder. Without this, a later test could be handed a sprite loaded from a folder
    // that no longer exists.
    void TearDown() override { Resources::ClearCache(); }
    TempDir assets;
    World world;
};

TEST_F(TemplateTest, SpritesLoadWithTheirOptionalBorderFile) {
    auto bar = Resources::Load<Sprite>("UI/Sprites/Bar");
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->Border(), (SpriteBorder{6, 5, 6, 5}));
    EXPECT_EQ(bar->Size(), (Vec2{40, 20}));
    // The sprite shares the picture the texture loader reads.
    EXPECT_EQ(bar->GetTexture(), Resources::Load<Texture>("UI/Sprites/Bar"));

    auto plain = Resources::Load<Sprite>("UI/Sprites/Plain");
    ASSERT_TRUE(plain);
    // A picture without a side file still loads, with a zero border; only a missing picture gives
    // an empty result.
    EXPECT_TRUE(plain->Border().IsZero());
    EXPECT_FALSE(Resources::Load<Sprite>("UI/Sprites/Missing"));

    // A rectangle reaching past the picture is cut to it, and a border wider than the rectangle shrinks.
    auto odd = Resources::Load<Sprite>("UI/Sprites/Odd");
    ASSERT_TRUE(odd);
    // Of the 40 pixels asked for from x 20, 20 lie inside the picture.
    EXPECT_EQ(odd->PixelRect().width, 20);
    // The borders ask for 30 + 30 = 60 pixels in a width of 20, so they shrink until together they
    // just fill it. Only the sum is checked, not how it is split.
    EXPECT_EQ(odd->Border().Left + odd->Border().Right, 20);
    // Uv is a fraction of the whole picture: the start is 20 / 40 and the width is 20 / 40, so
    // both are 0.5.
    EXPECT_FLOAT_EQ(odd->Uv().x, 0.5f);
    EXPECT_FLOAT_EQ(odd->Uv().width, 0.5f);
}

TEST_F(TemplateTest, ViewTemplatesReadEveryUiField) {
    ObjectTemplate view(Json::parse(R"({"name":"UI","rect":{},"components":[
        {"type":"Canvas","referenceResolution":[720,1280],"sortingOrder":2}],
      "children":[
        {"name":"Panel","rect":{"anchorMin":[0,0],"anchorMax":[1,1],"offsetMin":[0,0],"offsetMax":[0,0]},
         "components":[{"type":"CanvasGroup","alpha":0.5,"interactable":false,"blocksRaycasts":false}],
         "children":[
           {"name":"SLImg_Progress","rect":{"sizeDelta":[300,40]},"components":[
             {"type":"Image","sprite":"UI/Sprites/Bar","color":[0,1,0,1],"imageType":"Filled",
              "fillAmount":0.3,"fillMethod":"Vertical","fillOrigin":1,"raycastTarget":false}]},
           {"name":"Btn_Play","rect":{},"components":[{"type":"Image"},{"type":"Button","interactable":false}]},
           {"name":"Txt_Level","rect":{},"components":[
             {"type":"Text","text":"LEVEL3","fontSize":60,"color":[1,1,1,0.5],"alignment":"MiddleCenter",
              "font":"Fonts/DejaVuSans"}]}]}]})"),
                        "UI/Test");
    // The second constructor argument names the template; the test of unknown names below shows it
    // at the front of the log lines.
    GameObject* root = view.Instantiate();
    ASSERT_TRUE(root);
    auto* canvas = root->GetComponent<Canvas>();
    ASSERT_TRUE(canvas);
    EXPECT_EQ(canvas->ReferenceResolution, (Vec2{720, 1280}));
    EXPECT_EQ(canvas->SortingOrder, 2);

    Transform& t = root->GetTransform();
    // Find takes a path that starts below the root, so the root's own name "UI" is not part of it.
    auto* group = t.Find("Panel")->GetGameObject().GetComponent<CanvasGroup>();
    ASSERT_TRUE(group);
    EXPECT_FLOAT_EQ(group->Alpha, 0.5f);
    EXPECT_FALSE(group->Interactable);
    EXPECT_FALSE(group->BlocksRaycasts);

    auto* progress = t.Find("Panel/SLImg_Progress")->GetGameObject().GetComponent<Image>();
    ASSERT_TRUE(progress);
    // Loading the same path again must give the very sprite the template assigned, so both go
    // through one cache.
    EXPECT_EQ(progress->Sprite, Resources::Load<Sprite>("UI/Sprites/Bar"));
    EXPECT_EQ(progress->Color, (Color{0, 1, 0, 1}));
    EXPECT_EQ(progress->Type, ImageType::Filled);
    EXPECT_FLOAT_EQ(progress->FillAmount, 0.3f);
    EXPECT_EQ(progress->FillMethod, ImageFillMethod::Vertical);
    EXPECT_EQ(progress->FillOrigin, 1);
    EXPECT_FALSE(progress->RaycastTarget);

    auto* play = t.Find("Panel/Btn_Play")->GetGameObject().GetComponent<Button>();
    ASSERT_TRUE(play);
    EXPECT_FALSE(play->Interactable);

    auto* level = t.Find("Panel/Txt_Level")->GetGameObject().GetComponent<Text>();
    ASSERT_TRUE(level);
    EXPECT_EQ(level->Content, "LEVEL3");
    EXPECT_EQ(level->FontSize, 60);
    EXPECT_EQ(level->Alignment, TextAnchor::MiddleCenter);
    EXPECT_EQ(level->Font, "Fonts/DejaVuSans");
    // The JSON sets no raycastTarget for this text, so this checks the default: a label does not
    // catch touches unless told to. The image above had to switch it off in its own fields.
    EXPECT_FALSE(level->RaycastTarget);

    // The stretched panel covers the whole screen, whatever the canvas's reference size.
    RectTransform::Rect panel =
        world.System<UiSystem>().ScreenRect(*t.Find("Panel")->GetGameObject().GetRectTransform());
    // The canvas refers to 720 by 1280, yet the result is in screen pixels: 720 * 1.5 = 1080 and
    // 1280 * 1.5 = 1920.
    EXPECT_FLOAT_EQ(panel.width, 1080);
    EXPECT_FLOAT_EQ(panel.height, 1920);
}

TEST_F(TemplateTest, UnknownNamesAreLoggedAndLeaveTheDefault) {
    LogCapture log;
    ObjectTemplate bad(Json::parse(R"({"name":"Bad","rect":{},"components":[
        {"type":"Image","imageType":"Tiled"},{"type":"Text","alignment":"Centre"}]})"),
                       "UI/Bad");
    GameObject* go = bad.Instantiate();
    // A bad name does not stop the template: the object and both components are still made, and
    // the field keeps the value it had.
    EXPECT_EQ(go->GetComponent<Image>()->Type, ImageType::Simple);
    EXPECT_EQ(go->GetComponent<Text>()->Alignment, TextAnchor::UpperLeft);
    EXPECT_TRUE(log.Contains("UI/Bad: field imageType: unknown value \"Tiled\""));
    EXPECT_TRUE(log.Contains("UI/Bad: field alignment: unknown value \"Centre\""));
}

TEST_F(TemplateTest, SetNativeSizeTakesTheSpritesPixels) {
    GameObject* go = GameObject::CreateUI("Icon");
    RectTransform* rect = go->GetRectTransform();
    rect->AnchorMin = {0, 0};
    rect->AnchorMax = {1, 1};
    auto* icon = go->AddComponent<Image>();
    icon->SetNativeSize();
    // No sprite is set yet, so there are no pixels to take the size from, and 100 by 100 is
    // expected.
    EXPECT_EQ(rect->SizeDelta, (Vec2{100, 100}));
    icon->Sprite = Resources::Load<Sprite>("UI/Sprites/Bar");
    icon->SetNativeSize();
    // The anchors were stretched from 0 to 1, where SizeDelta is added to the parent's size.
    // AnchorMax has to fall back onto AnchorMin for SizeDelta to be the size itself, here 40 by
    // 20.
    EXPECT_EQ(rect->AnchorMax, (Vec2{0, 0}));
    EXPECT_EQ(rect->SizeDelta, (Vec2{40, 20}));
}

TEST(TextAnchorTest, NamesAndPointsOfTheNineAnchors) {
    struct Case {
        const char* name;
        TextAnchor anchor;
        Vec2 point;
    };
    // The points have y growing upwards, so an upper anchor has y 1 and a lower one y 0. Four of
    // the anchors stand for the nine.
    const Case cases[] = {{"UpperLeft", TextAnchor::UpperLeft, {0, 1}},
                          {"MiddleCenter", TextAnchor::MiddleCenter, {0.5f, 0.5f}},
                          {"LowerRight", TextAnchor::LowerRight, {1, 0}},
                          {"UpperRight", TextAnchor::UpperRight, {1, 1}}};
    for (const Case& c : cases) {
        EXPECT_EQ(ParseTextAnchor(c.name), c.anchor) << c.name;
        EXPECT_EQ(AnchorPoint(c.anchor), c.point) << c.name;
    }
    // The lookup is case-sensitive and gives an empty result for an unknown name, which lets the
    // template reader tell it from a real anchor.
    EXPECT_FALSE(ParseTextAnchor("middlecenter"));
}

} // namespace
