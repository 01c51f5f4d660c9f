// The real game drawn offscreen with the GL renderer: the picture's cubes show in their colours where the
// camera projects them, and the main screen's texts are drawn.

#include "engine/render/Camera.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/gameplay/GameManager.h"
#include "game/platform/UiPresenter.h"
#include "game/ui/UIManager.h"
#include "game/views/GameView.h"
#include "support/GameFixture.h"

#include <cmath>

namespace {

// Draws the real game into an offscreen window and judges the pixels read back from it. SetUp
// installs the renderer before the game starts; the tests then run frames, fetch the last one with
// Frame and compare it with the scene's cubes or the label's rectangle.
class RenderedGameTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        engine::WindowOptions window;
        window.Offscreen = true;
        window.VSync = false;
        std::string error;
        auto renderer = engine::GlRenderer::Create(window, error);
        if (!renderer) {
            // Skipping returns from SetUp at once, so on a machine without offscreen GL the game
            // is not started and the test body does not run.
            GTEST_SKIP() << "no offscreen GL here: " << error;
        }
        world.System<engine::RenderSystem>().SetBackend(std::move(renderer));
        game::ConnectUiToRenderer(world);
        GameFixture::SetUp();
    }

    std::shared_ptr<engine::Texture> Frame() {
        // Gives the frame drawn last, so a change to the scene shows here only after another
        // RunFrames.
        return world.System<engine::RenderSystem>().Backend().ReadLastFrame();
    }

    // Bright pixels inside a screen rectangle: white text on the dark pills of the top bar.
    static int BrightPixels(const engine::Texture& frame, const engine::RectTransform::Rect& r) {
        int count = 0;
        // Both ends are cut to whole pixels and the far one is left out: x 10.6 with width 9.6
        // covers columns 10 to 19.
        for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y) {
            for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x) {
                engine::Color c = frame.GetPixel(x, y);
                count += c.r > 0.85f && c.g > 0.85f && c.b > 0.85f;
            }
        }
        return count;
    }
};

TEST_F(RenderedGameTest, CubesShowInTheirColoursWhereTheCameraProjectsThem) {
    RunFrames(90);
    auto frame = Frame();
    ASSERT_TRUE(frame);
    engine::Camera* camera = world.System<engine::RenderSystem>().MainCamera();
    ASSERT_NE(camera, nullptr);
    game::GameManager& gm = game::GameManager::I();
    int checked = 0, matching = 0;
    for (engine::Transform* t = gm.CreatePoint->FirstChild(); t; t = t->NextSibling()) {
        engine::GameObject& cube = t->GetGameObject();
        // The first 200 cubes on screen are enough; the rest are passed over.
        if (!cube.ActiveInHierarchy() || checked >= 200) {
            continue;
        }
        engine::Vec3 p = camera->WorldToScreenPoint(t->Position());
        // A point at exactly the width or height is already outside, so the casts below give valid
        // pixel indices.
        if (p.x < 0 || p.y < 0 || p.x >= frame->Width() || p.y >= frame->Height()) {
            continue;
        }
        // The lit colour keeps the cube's hue: its strongest channel stays the strongest on screen.
        engine::Color want = cube.GetComponent<engine::MeshRenderer>()->DrawColor();
        engine::Color got = frame->GetPixel(static_cast<int>(p.x), static_cast<int>(p.y));
        // Ties go to the earlier channel, so a grey counts as red.
        auto strongest = [](engine::Color c) { return c.r >= c.g && c.r >= c.b ? 0 : (c.g >= c.b ? 1 : 2); };
        ++checked;
        // Wanted (0.2, 0.6, 0.3) and drawn (0.1, 0.4, 0.2) match: green leads in both and red
        // differs by 0.1.
        matching += strongest(want) == strongest(got) && std::abs(got.r - want.r) < 0.45f;
    }
    ASSERT_GT(checked, 50) << "the run camera sees part of the picture";
    // Some cubes may miss: with 200 checked, at least 161 must match.
    EXPECT_GT(matching, checked * 8 / 10);
}

TEST_F(RenderedGameTest, TheMainScreensTextIsDrawn) {
    RunFrames(30);
    // Relies on the main screen being the first view in the list; the cast gives null if another
    // view is there.
    auto* view = dynamic_cast<game::GameView*>((*game::UIManager::_allUI)[0].Get());
    ASSERT_NE(view, nullptr);
    engine::RectTransform& label = *view->m_Txt_Level->GetGameObject().GetRectTransform();
    // Measured once, before the text is emptied, so both counts cover the same pixels.
    engine::RectTransform::Rect rect = world.System<engine::UiSystem>().ScreenRect(label);
    int withText = BrightPixels(*Frame(), rect);
    view->m_Txt_Level->Content = "";
    RunFrames(1);
    int withoutText = BrightPixels(*Frame(), rect);
    // Taking the count without text as the base cancels out anything bright behind the label.
    EXPECT_GT(withText, withoutText + 30) << "the mission label's glyphs are on screen";
}

} // namespace
