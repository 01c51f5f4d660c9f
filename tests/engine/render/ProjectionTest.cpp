/*
 * Checks camera projection against values worked out by hand, from world point to screen point,
 * from screen point back to a ray, and from direction to rotation. The plain CameraView tests need
 * no World. Screen points start at the lower-left corner with y upwards, and their z is the depth
 * along the view direction. The last test goes through a Camera component instead, whose position
 * comes from its object's transform and whose viewport comes from the backend set on RenderSystem.
 */
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraView.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderMath.h"
#include "engine/render/RenderSystem.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace engine;

namespace {

void ExpectNear(Vec3 actual, Vec3 expected, float tolerance, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

// A portrait camera ten units in front of the wall, looking down -z at the origin.
CameraView WallCamera() {
    CameraView view;
    view.Position = {0, 0, 10};
    view.FieldOfView = 60;
    view.Width = 1080;
    view.Height = 1920;
    return view;
}

TEST(ProjectionTest, WorldToScreenPointOfKnownPoints) {
    // Half of what the view shows at distance 10: the 60 degree field of view is vertical, so 10 *
    // tan(30°) is about 5.77 up, and the 1080:1920 aspect makes that about 3.25 sideways.
    const float halfHeight = 10 * std::tan(30 * Deg2Rad);
    const float halfWidth = halfHeight * 1080.0f / 1920.0f;
    struct Case {
        const char* what;
        Vec3 world;
        Vec3 screen;
    };
    const Case cases[] = {
        {"centre of the wall", {0, 0, 0}, {540, 960, 10}},
        {"top edge", {0, halfHeight, 0}, {540, 1920, 10}},
        {"lower-left corner", {-halfWidth, -halfHeight, 0}, {0, 0, 10}},
        {"right edge, halfway up", {halfWidth, halfHeight / 2, 0}, {1080, 1440, 10}},
        {"nearer points spread further", {halfWidth / 2, 0, 5}, {1080, 960, 5}},
        {"behind the camera has negative depth", {0, 0, 12}, {540, 960, -2}},
    };
    CameraView view = WallCamera();
    for (const Case& c : cases) {
        ExpectNear(view.WorldToScreenPoint(c.world), c.screen, 0.05f, c.what);
    }
}

TEST(ProjectionTest, RotatedCameraLooksWhereItsRotationPoints) {
    CameraView view = WallCamera();
    view.Position = {0, 0, 0};
    // Turned a quarter to the left: it now looks down -x, and +z is on its right.
    view.Rotation = Quat::Euler({0, 90, 0});
    ExpectNear(view.WorldToScreenPoint({-10, 0, 0}), {540, 960, 10}, 0.05f, "straight ahead");
    // Right is forward x up: (-1,0,0) x (0,1,0) = (0,0,-1), so z = -1 lands beyond the middle
    // column at 540.
    EXPECT_GT(view.WorldToScreenPoint({-10, 0, -1}).x, 540.0f) << "-z is on the right";
    EXPECT_LT(view.WorldToScreenPoint({-10, 0, 1}).x, 540.0f);
}

TEST(ProjectionTest, ScreenPointToRayHitsThePointThatProjectsThere) {
    CameraView view = WallCamera();
    view.Position = {3, -2, 14};
    view.Rotation = LookRotation(Vec3{1, 1, 0} - view.Position);
    for (Vec3 world : {Vec3{1, 1, 0}, Vec3{-4, 6, -1}, Vec3{2, -3, 2}}) {
        Vec3 screen = view.WorldToScreenPoint(world);
        Ray ray = view.ScreenPointToRay({screen.x, screen.y});
        // Measured from the ray's own origin. GetPoint(distance) meets the world point only if the
        // ray's direction has unit length, so this checks that too.
        float distance = (world - ray.Origin).Length();
        ExpectNear(ray.GetPoint(distance), world, 1e-3f, "ray back through the pixel");
    }
}

TEST(ProjectionTest, LookRotationTurnsTheViewDirectionAndKeepsUpUp) {
    for (Vec3 forward : {Vec3{0, 0, -1}, Vec3{1, 0, 0}, Vec3{0.3f, -0.5f, 0.8f}, Vec3{0, 0, 1}}) {
        Quat q = LookRotation(forward);
        ExpectNear(q * Vec3{0, 0, -1}, forward.Normalized(), 1e-5f, "forward");
        EXPECT_GT((q * Vec3{0, 1, 0}).y, 0.0f) << "camera stays upright";
        // A level right axis means no roll, even for (0,0,1), which is a half turn from the
        // default view.
        EXPECT_NEAR((q * Vec3{1, 0, 0}).y, 0.0f, 1e-5f) << "no roll";
    }
    // Straight down: up cannot stay up, but the result is still a rotation that looks down.
    ExpectNear(LookRotation({0, -1, 0}) * Vec3{0, 0, -1}, {0, -1, 0}, 1e-5f, "straight down");
}

TEST(ProjectionTest, CameraComponentUsesItsTransformAndTheRenderersViewport) {
    World world;
    auto& system = world.System<RenderSystem>();
    // The backend gives the viewport its size, so it must be set before PixelWidth or a projection
    // is read.
    system.SetBackend(std::make_unique<NullRenderer>(540, 960));
    GameObject* go = GameObject::Create("Main Camera");
    go->GetTransform().SetPosition({0, 0, 10});
    auto* camera = go->AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), camera);
    EXPECT_EQ(camera->PixelWidth(), 540);
    // The point lies on the view axis, so the result is half of 540 x 960 whatever the field of
    // view.
    ExpectNear(camera->WorldToScreenPoint({0, 0, 0}), {270, 480, 10}, 0.05f, "half-size viewport");

    go->SetActive(false);
    EXPECT_EQ(Camera::Main(), nullptr) << "an inactive camera is not the main one";
}

} // namespace
