// The screens laid out on phones from 3:4 to 9:21 and a tall 1080 x 2400 one: every control of the main
// screen in each state, of the finish screen, the skin panel and the settings is on screen and clear of the
// others, and the camera shows the whole picture and the gold trigger, in the menus and during a run.

#include "GameViewFixture.h"

#include "engine/render/Camera.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Joystick.h"
#include "game/gameplay/CrusherBody.h"
#include "game/gameplay/GoldTrigger.h"

#include <algorithm>
#include <sstream>

using game::GameView;
using game::UIManager;
using game::UIName;
using Rect = engine::RectTransform::Rect;

namespace {

struct Shape {
    int Width, Height;
};

// Names the shape in test output and in the test list, instead of its bytes.
void PrintTo(const Shape& shape, std::ostream* out) {
    *out << shape.Width << "x" << shape.Height;
}

std::string Describe(const Rect& r) {
    std::ostringstream out;
    out << "(" << r.x << ", " << r.y << ", " << r.width << " x " << r.height << ")";
    return out.str();
}

bool Overlap(const Rect& a, const Rect& b) {
    // Edges that touch are not an overlap; a pixel of rounding is not one either.
    constexpr float Slack = 1;
    return a.x + a.width - Slack > b.x && b.x + b.width - Slack > a.x && a.y + a.height - Slack > b.y &&
           b.y + b.height - Slack > a.y;
}

class ScreenShapesTest : public testing_support::GameViewFixture,
                         public ::testing::WithParamInterface<Shape> {
protected:
    ScreenShapesTest() {
        // A player with a run behind them, so both tabs show, and gold for some of the cards.
        StoredRecord = R"({"FirstTime":false,"GameTime":1,"Gold":700,"AllSkin":[1]})";
    }
    void SetUp() override {
        Shape shape = GetParam();
        world.System<engine::RenderSystem>().SetBackend(
            std::make_unique<engine::NullRenderer>(shape.Width, shape.Height));
        world.System<engine::UiSystem>().SetScreenSize(
            {static_cast<float>(shape.Width), static_cast<float>(shape.Height)});
        GameViewFixture::SetUp();
    }

    Rect ScreenRect(const engine::Transform& node) {
        return world.System<engine::UiSystem>().ScreenRect(static_cast<const engine::RectTransform&>(node));
    }

    // What a player can press or read: the shown buttons, and the shown texts that are not inside a button.
    static void Collect(engine::Transform& node, bool insideButton, std::vector<engine::Transform*>& out) {
        engine::GameObject& go = node.GetGameObject();
        if (!go.ActiveInHierarchy()) {
            return;
        }
        bool button = go.GetComponent<engine::Button>() != nullptr;
        auto* text = go.GetComponent<engine::Text>();
        if (button || (text && !insideButton && !text->Content.empty())) {
            out.push_back(&node);
        }
        for (engine::Transform* child = node.FirstChild(); child; child = child->NextSibling()) {
            Collect(*child, insideButton || button, out);
        }
    }

    // Every control of the view is wholly on screen, and no two of them overlap unless one holds the other.
    void ExpectLaidOut(const std::string& what, UIName name) {
        RunSeconds(0.5);
        engine::Transform* root = nullptr;
        for (const auto& view : *UIManager::_allUI) {
            if (view->UIName == name) {
                root = &view->GetTransform();
            }
        }
        ASSERT_NE(root, nullptr) << what;
        std::vector<engine::Transform*> controls;
        Collect(*root, false, controls);
        ASSERT_FALSE(controls.empty()) << what;
        Shape shape = GetParam();
        for (engine::Transform* c : controls) {
            Rect r = ScreenRect(*c);
            EXPECT_TRUE(r.x >= -0.5f && r.y >= -0.5f && r.x + r.width <= shape.Width + 0.5f &&
                        r.y + r.height <= shape.Height + 0.5f)
                << what << ": " << c->GetGameObject().Name() << " at " << Describe(r) << " is off screen";
        }
        for (size_t i = 0; i < controls.size(); ++i) {
            for (size_t j = i + 1; j < controls.size(); ++j) {
                engine::Transform *a = controls[i], *b = controls[j];
                if (a->IsChildOf(*b) || b->IsChildOf(*a)) {
                    continue;
                }
                EXPECT_FALSE(Overlap(ScreenRect(*a), ScreenRect(*b)))
                    << what << ": " << a->GetGameObject().Name() << " " << Describe(ScreenRect(*a))
                    << " overlaps " << b->GetGameObject().Name() << " " << Describe(ScreenRect(*b));
            }
        }
    }

    // The picture's corner cubes and the gold trigger with its label project inside the screen.
    void ExpectSceneInView(const std::string& what) {
        engine::Camera* camera = engine::Camera::Main();
        ASSERT_NE(camera, nullptr);
        engine::Vec3 low{1e9f, 1e9f, 0}, high{-1e9f, -1e9f, 0};
        for (engine::Transform* t = Game().CreatePoint->FirstChild(); t; t = t->NextSibling()) {
            engine::Vec3 p = t->LocalPosition();
            low = {std::min(low.x, p.x), std::min(low.y, p.y), 0};
            high = {std::max(high.x, p.x), std::max(high.y, p.y), 0};
        }
        const engine::Mat4& toWorld = Game().CreatePoint->LocalToWorld();
        std::vector<std::pair<std::string, engine::Vec3>> points{
            {"lower left of the picture", toWorld.MultiplyPoint({low.x - 0.5f, low.y - 0.5f, 0})},
            {"lower right of the picture", toWorld.MultiplyPoint({high.x + 0.5f, low.y - 0.5f, 0})},
            {"upper left of the picture", toWorld.MultiplyPoint({low.x - 0.5f, high.y + 0.5f, 0})},
            {"upper right of the picture", toWorld.MultiplyPoint({high.x + 0.5f, high.y + 0.5f, 0})},
            {"gold trigger", Game().GoldTrigger->GetTransform().Position()},
            {"multiplier label", Game().GoldTrigger->CreateGoldPoint->Position() + engine::Vec3{0, 0.3f, 0}},
        };
        Shape shape = GetParam();
        for (const auto& [name, point] : points) {
            engine::Vec3 s = camera->WorldToScreenPoint(point);
            EXPECT_TRUE(s.z > 0 && s.x >= 0 && s.y >= 0 && s.x <= shape.Width && s.y <= shape.Height)
                << what << ": the " << name << " projects to (" << s.x << ", " << s.y << ")";
        }
    }
    // The label's own rectangle, where the main screen has put it, is on screen.
    void ExpectLabelOnScreen(const std::string& what) {
        Rect r = ScreenRect(*View().m_Txt_GoldCreate->GetGameObject().GetRectTransform());
        Shape shape = GetParam();
        EXPECT_TRUE(r.x >= 0 && r.x + r.width <= shape.Width && r.y >= 0 && r.y + r.height <= shape.Height)
            << what << ": the multiplier label at " << Describe(r);
    }
};

TEST_P(ScreenShapesTest, TheMainScreensMenusKeepTheirControlsOnScreenAndApart) {
    ExpectLaidOut("level upgrades", UIName::GameView);
    ExpectSceneInView("level upgrades");
    Press(*View().m_Btn_Upgrades);
    ExpectLaidOut("in-game upgrades", UIName::GameView);
    Press(*View().m_Btn_Skins);
    ExpectLaidOut("skin panel", UIName::GameView);
}

TEST_P(ScreenShapesTest, ARunShowsThePictureAndTheGoldTriggerWhereverTheCrusherGoes) {
    Record().UpgradeLevel[game::UpgradeType::Multiplier] = 1;
    Press(*View().m_Btn_Play);
    ExpectLaidOut("run", UIName::GameView);
    ExpectSceneInView("run start");
    ExpectLabelOnScreen("run start");
    for (engine::Vec2 direction : {engine::Vec2{1, 0}, engine::Vec2{-1, 0}, engine::Vec2{0, 1}}) {
        for (int frame = 0; frame < 90 && View().CurrentStatus() == GameView::Status::Play; ++frame) {
            Game().JoyStick->SetInput(direction);
            Game().UseOil = 0;
            RunFrames(1);
        }
        ExpectSceneInView("after steering");
        ExpectLabelOnScreen("after steering");
    }
}

TEST_P(ScreenShapesTest, TheFinishScreenKeepsItsControlsOnScreenAndApart) {
    UIManager::Open(UIName::FinishView, 120.0f);
    RunSeconds(1.2);
    ExpectLaidOut("finish screen", UIName::FinishView);
}

TEST_P(ScreenShapesTest, TheSettingsKeepTheirControlsOnScreenAndApart) {
    Press(*View().m_Btn_Setting);
    ExpectLaidOut("settings", UIName::SettingView);
}

TEST_P(ScreenShapesTest, TheFuelGaugeStaysInsideItsTrackAndClearOfTheButtonsAtEveryTankLevel) {
    Press(*View().m_Btn_Play);
    for (int level = 0; level <= 5; ++level) {
        Record().UpgradeLevel[game::UpgradeType::Fuil] = level;
        Record().UpgradeLevel[game::UpgradeType::Oil] = 14;
        RunFrames(1);
        Rect track = ScreenRect(*View().m_Trans_FuelBg);
        Rect fuel = ScreenRect(*View().m_Trans_Fuel);
        EXPECT_TRUE(fuel.x >= track.x && fuel.y >= track.y && fuel.x + fuel.width <= track.x + track.width &&
                    fuel.y + fuel.height <= track.y + track.height + 0.5f)
            << "tank level " << level << ": fuel " << Describe(fuel) << " track " << Describe(track);
        for (engine::Button* button : {View().m_Btn_Back.Get(), View().m_Btn_Setting.Get()}) {
            Rect r = ScreenRect(*button->GetGameObject().GetRectTransform());
            EXPECT_FALSE(Overlap(track, r)) << "tank level " << level << ": the track " << Describe(track)
                                            << " runs into " << button->GetGameObject().Name();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Phones, ScreenShapesTest,
                         ::testing::Values(Shape{444, 960}, Shape{540, 960}, Shape{600, 800},
                                           Shape{1080, 2400}, Shape{540, 600}, Shape{1280, 720}),
                         [](const ::testing::TestParamInfo<Shape>& shape) {
                             return std::to_string(shape.param.Width) + "x" +
                                    std::to_string(shape.param.Height);
                         });

} // namespace
