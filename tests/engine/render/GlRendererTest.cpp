/*
 * Draws small scenes through a real GL context and checks the colours that come back. The fixture
 * builds a world with one camera, gives the render system the GL backend, and leaves raw pointers
 * to both for the tests. A test adds objects, calls Frame() to run one world frame and read the
 * pixels back, then uses PixelAt() to turn a world point into a pixel and compare it with a colour
 * worked out by hand or by Lit(). The draw counters in Stats() belong to the frame run last, so
 * they are read before the next Frame().
 */
#include "engine/render/GlRenderer.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "support/TempDir.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

using namespace engine;
using testing_support::TempDir;

namespace {

constexpr int Width = 270;
constexpr int Height = 480;
// Four steps of an 8-bit channel, about 0.016, so rounding in the shader and in the frame buffer
// does not fail a check.
constexpr float Tolerance = 4.0f / 255;

void ExpectColorNear(Color actual, Color expected, const std::string& what) {
    EXPECT_NEAR(actual.r, expected.r, Tolerance) << what;
    EXPECT_NEAR(actual.g, expected.g, Tolerance) << what;
    EXPECT_NEAR(actual.b, expected.b, Tolerance) << what;
}

// Renders with the real GL renderer on SDL's offscreen driver; skipped where no GL ES 3.0 context exists.
class GlRendererTest : public ::testing::Test {
protected:
    // A skip here also skips the test body, so the tests can use `gl` and `camera` without
    // checking them for null.
    void SetUp() override {
        WindowOptions options;
        options.Width = Width;
        options.Height = Height;
        options.Offscreen = true;
        std::string error;
        auto renderer = GlRenderer::Create(options, error);
        if (!renderer) {
            GTEST_SKIP() << "no OpenGL ES 3.0 here: " << error;
        }
        // Taken before the move below, which hands ownership to the render system; `gl` only
        // borrows the renderer afterwards.
        gl = renderer.get();
        System().SetBackend(std::move(renderer));
        GameObject* go = GameObject::Create("Main Camera");
        // The camera sits at z = 10 and sees the scene around z = 0, so the faces it sees are
        // those turned towards +z.
        go->GetTransform().SetPosition({0, 0, 10});
        camera = go->AddComponent<Camera>();
        camera->ClearColor = {0.1f, 0.1f, 0.2f, 1};
    }
    RenderSystem& System() { return world.System<RenderSystem>(); }
    MeshRenderer* Add(const char* mesh, Vec3 position, Vec3 scale, std::shared_ptr<Material> material) {
        GameObject* go = GameObject::Create(std::string("Cube ") + mesh);
        go->GetTransform().SetLocalPose(position, Quat::Identity(), scale);
        auto* r = go->AddComponent<MeshRenderer>();
        r->SetMesh(mesh);
        r->SetSharedMaterial(std::move(material));
        return r;
    }
    // Runs the whole world frame, then reads back what it drew. The null check is an EXPECT
    // because an ASSERT cannot be used in a function that returns a value, so a caller may still
    // receive null.
    std::shared_ptr<Texture> Frame() {
        world.RunHeadlessFrame();
        auto frame = gl->ReadLastFrame();
        EXPECT_TRUE(frame);
        return frame;
    }
    // Projects with the same camera that drew the frame, then cuts the position down to a whole
    // pixel. The point has to be on screen and not hidden behind something nearer, or the colour
    // read belongs to another surface.
    Color PixelAt(const Texture& frame, Vec3 point) const {
        Vec3 p = camera->WorldToScreenPoint(point);
        return frame.GetPixel(static_cast<int>(p.x), static_cast<int>(p.y));
    }
    // The colour a face turned towards `normal` should have under the system's light.
    Color Lit(Color base, Vec3 normal) {
        const Lighting& l = System().Light();
        // Direction is the way the light travels, so it is negated to point back at the light. A
        // face turned away gives a negative dot product, which is raised to 0 and leaves only the
        // ambient part.
        float facing = std::max(0.0f, Vec3::Dot(normal, -l.Direction.Normalized()));
        // Base colour times ambient plus light, capped at 1 as in the frame buffer. For example,
        // base 0.5 with ambient 0.4, light 0.8 and facing 0.5 gives 0.5 * (0.4 + 0.4) = 0.4.
        auto channel = [&](float c, float ambient, float light) {
            return std::min(1.0f, c * (ambient + light * facing));
        };
        return {channel(base.r, l.Ambient.r, l.LightColor.r), channel(base.g, l.Ambient.g, l.LightColor.g),
                channel(base.b, l.Ambient.b, l.LightColor.b), 1};
    }

    World world;
    GlRenderer* gl = nullptr;
    Camera* camera = nullptr;
};

// One material and one mesh make a single instanced draw, while the colours travel per instance
// through the property blocks. Reading all sixteen cubes back shows that no colour ended up on a
// neighbour.
TEST_F(GlRendererTest, APictureOfCubesIsOneDrawAndEachCubeShowsItsOwnLitColour) {
    auto material = std::make_shared<Material>();
    MaterialPropertyBlock block;
    std::vector<std::pair<Vec3, Color>> cubes;
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            Vec3 centre{static_cast<float>(x) - 1.5f, static_cast<float>(y) - 1.5f, 0};
            // Red follows the column and green the row, so no two cubes share a colour: x = 3, y =
            // 0 gives (1, 0, 0.2).
            Color color{static_cast<float>(x) / 3, static_cast<float>(y) / 3,
                        0.8f - 0.2f * static_cast<float>(x), 1};
            block.SetColor("_Color", color);
            // The one block is overwritten on the next pass, so this relies on SetPropertyBlock
            // copying it. The 0.9 scale leaves gaps 0.1 wide between the cubes.
            Add("Cube", centre, {0.9f, 0.9f, 0.9f}, material)->SetPropertyBlock(block);
            cubes.emplace_back(centre, color);
        }
    }
    auto frame = Frame();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->Width(), Width);
    EXPECT_EQ(frame->Height(), Height);
    EXPECT_EQ(System().Stats().SceneDrawCalls, 1);
    EXPECT_EQ(System().Stats().Instances, 16);
    for (const auto& [centre, color] : cubes) {
        // The middle of the face towards the camera.
        ExpectColorNear(PixelAt(*frame, centre + Vec3{0, 0, 0.45f}), Lit(color, {0, 0, 1}),
                        "cube at " + std::to_string(centre.x) + ", " + std::to_string(centre.y));
    }
    // The gap runs from -1.05 to -0.95 on both axes. The line of sight from z = 10 to this point
    // crosses the front faces' plane, z = 0.45, at -0.955, so it just passes between the cubes.
    ExpectColorNear(PixelAt(*frame, {-1, -1, 0}), camera->ClearColor, "the gap between cubes");
    ExpectColorNear(frame->GetPixel(2, 2), camera->ClearColor, "the corner of the screen");
    EXPECT_EQ(frame->GetPixel(2, 2).a, 1.0f);
}

TEST_F(GlRendererTest, InactiveAndDisabledRenderersAreNotDrawn) {
    auto material = std::make_shared<Material>();
    material->Color = {1, 0.5f, 0, 1};
    MeshRenderer* a = Add("Cube", {-1, 0, 0}, {1, 1, 1}, material);
    MeshRenderer* b = Add("Sphere", {1, 0, 0}, {1, 1, 1}, material);
    // Drawn once while visible, so that the clear colour found later proves the objects went away
    // and were not simply missed.
    auto both = Frame();
    EXPECT_EQ(System().Stats().SceneDrawCalls, 2) << "one draw per mesh";
    ExpectColorNear(PixelAt(*both, {-1, 0, 0.5f}), Lit(material->Color, {0, 0, 1}), "cube drawn");
    // Two separate ways to hide: the first switches off the whole object, the second only its
    // renderer component.
    a->GetGameObject().SetActive(false);
    b->SetEnabled(false);
    auto none = Frame();
    ExpectColorNear(PixelAt(*none, {-1, 0, 0.5f}), camera->ClearColor, "inactive cube");
    ExpectColorNear(PixelAt(*none, {1, 0, 0.5f}), camera->ClearColor, "disabled sphere");
    EXPECT_EQ(System().Stats().SceneDrawCalls, 0);
}

// The quad spans x from -2 to 2, so u = (x + 2) / 4 before scale and offset. The sample points at
// x = -1 and x = 1 give u = 0.25 and 0.75, the texel centres, where filtering mixes in no
// neighbour.
TEST_F(GlRendererTest, TextureOffsetScrollsTheTexture) {
    // Two texels, red then green, on an unlit quad so the colours come through exactly.
    auto belt = std::make_shared<Material>();
    belt->MainTexture = std::make_shared<Texture>(2, 1, std::vector<uint8_t>{255, 0, 0, 255, 0, 255, 0, 255});
    belt->Unlit = true;
    MeshRenderer* quad = Add("Quad", {0, 0, 0}, {4, 2, 1}, belt);
    auto still = Frame();
    ExpectColorNear(PixelAt(*still, {-1, 0, 0}), {1, 0, 0, 1}, "left half");
    ExpectColorNear(PixelAt(*still, {1, 0, 0}), {0, 1, 0, 1}, "right half");

    // Material() gives this renderer its own copy, so `belt` keeps its offset. At x = -1 u becomes
    // 0.75, green; at x = 1 it becomes 1.25, which wraps to 0.25, red.
    quad->Material().SetTextureOffset("_MainTex", {0.5f, 0});
    auto moved = Frame();
    ExpectColorNear(PixelAt(*moved, {-1, 0, 0}), {0, 1, 0, 1}, "moved half a turn");
    ExpectColorNear(PixelAt(*moved, {1, 0, 0}), {1, 0, 0, 1}, "and wrapped round");

    quad->Material().SetTextureScale("_MainTex", {2, 1});
    // The offset has to go back to 0, or the tiles would start with green. With scale 2, x = -1.5,
    // -0.5 and 0.5 give u = 0.25, 0.75 and 1.25: red, green, red.
    quad->Material().SetTextureOffset("_MainTex", {0, 0});
    auto tiled = Frame();
    ExpectColorNear(PixelAt(*tiled, {-1.5f, 0, 0}), {1, 0, 0, 1}, "first tile, red");
    ExpectColorNear(PixelAt(*tiled, {-0.5f, 0, 0}), {0, 1, 0, 1}, "first tile, green");
    ExpectColorNear(PixelAt(*tiled, {0.5f, 0, 0}), {1, 0, 0, 1}, "second tile, red");
}

TEST_F(GlRendererTest, BackFacesAreCulledAndNearerCubesHideFartherOnes) {
    auto red = std::make_shared<Material>();
    red->Color = {1, 0, 0, 1};
    red->Unlit = true;
    auto blue = std::make_shared<Material>();
    blue->Color = {0, 0, 1, 1};
    blue->Unlit = true;
    // Drawn first but nearer: the depth test, not the order, decides.
    Add("Cube", {0, 0, 2}, {1, 1, 1}, blue);
    Add("Cube", {0, 0, 0}, {3, 3, 1}, red);
    // A quad turned away from the camera shows nothing.
    GameObject* away = GameObject::Create("Away");
    // Half a turn about y points the quad's front away from the camera. At y = 3 it is clear of
    // the wall, whose top is at 1.5, so only the clear colour can show behind it.
    away->GetTransform().SetLocalPose({0, 3, 1}, Quat::Euler({0, 180, 0}), {1, 1, 1});
    auto* r = away->AddComponent<MeshRenderer>();
    r->SetMesh("Quad");
    r->SetSharedMaterial(blue);
    auto frame = Frame();
    ExpectColorNear(PixelAt(*frame, {0, 0, 2.5f}), {0, 0, 1, 1}, "the nearer cube");
    // The line of sight to this point passes the blue cube's front plane at x = 1.2 * 7.5 / 9.5,
    // about 0.95, well outside that cube's half width of 0.5.
    ExpectColorNear(PixelAt(*frame, {1.2f, 0, 0.5f}), {1, 0, 0, 1}, "the wall around it");
    ExpectColorNear(PixelAt(*frame, {0, 3, 1}), camera->ClearColor, "the back of the quad");
}

// Compares a frame of the bare wall with one that has the 2D layer on top, pixel by pixel, so both
// missing letters and stray drawing are found.
TEST_F(GlRendererTest, TextInThe2DLayerIsDrawnOverTheSceneWhereItWasPlaced) {
    auto font = Font::LoadFile(GRIDMILL_TEST_ASSETS "/Fonts/DejaVuSans.ttf");
    ASSERT_TRUE(font);
    auto wall = std::make_shared<Material>();
    // Large enough to fill the view, so any difference between the two frames comes from the 2D
    // layer.
    Add("Cube", {0, 0, 0}, {20, 20, 1}, wall);
    auto before = Frame();
    // Overlay calls are queued for the next frame, so they must come after the `before` frame and
    // ahead of the `after` one.
    System().Overlay().DrawText(*font, "GOLD 120", {20, 40}, 32, {0, 0, 0, 1});
    System().Overlay().DrawQuad({200, 400, 40, 40}, {1, 0, 0, 0.5f});
    auto after = Frame();
    EXPECT_EQ(System().Stats().DrawCalls, 3) << "the wall, the text, the quad";

    Vec2 size = font->Measure("GOLD 120", 32);
    int changed = 0, changedOutside = 0;
    for (int y = 0; y < Height; ++y) {
        for (int x = 0; x < Width; ++x) {
            Color a = before->GetPixel(x, y), b = after->GetPixel(x, y);
            // The three channel differences are added up; a sum of 0.1 or less counts as no
            // change.
            bool differs = std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b) > 0.1f;
            // The measured width bounds the text sideways. Up and down it gets the 32 pixels of
            // its size plus 10 of slack, rows 30 to 72.
            bool inText = x >= 20 && x <= 20 + size.x && y >= 40 - 10 && y <= 40 + 32;
            bool inQuad = x >= 200 && x < 240 && y >= 400 && y < 440;
            changed += differs && inText;
            changedOutside += differs && !inText && !inQuad;
        }
    }
    EXPECT_GT(changed, 200) << "the letters darken the wall";
    EXPECT_EQ(changedOutside, 0) << "and nothing else";
    // The middle of the quad. Blending at alpha 0.5 keeps half the wall and adds half of pure red:
    // a wall value of 0.6 becomes 0.8 in red and 0.3 in green and blue.
    Color lit = before->GetPixel(220, 420);
    ExpectColorNear(after->GetPixel(220, 420), {(lit.r + 1) / 2, lit.g / 2, lit.b / 2, 1},
                    "half-transparent red");

    Frame();
    EXPECT_EQ(System().Stats().DrawCalls, 1) << "the 2D layer is emptied after each frame";
}

// PNG loses nothing, so the saved bytes are compared exactly, without Tolerance. A frame must have
// been drawn before SaveScreenshot is called.
TEST_F(GlRendererTest, ScreenshotWritesTheLastFrameToAPng) {
    auto material = std::make_shared<Material>();
    material->Color = {0.2f, 0.9f, 0.4f, 1};
    Add("Sphere", {0, 0, 0}, {3, 3, 3}, material);
    auto frame = Frame();
    TempDir dir;
    std::string file = (dir.Path() / "shot.png").string();
    ASSERT_TRUE(System().SaveScreenshot(file));
    auto saved = Texture::LoadPng(file);
    ASSERT_TRUE(saved);
    ASSERT_EQ(saved->Width(), Width);
    EXPECT_EQ(saved->Pixels(), frame->Pixels()) << "the same pixels, the same way up";
}

} // namespace
