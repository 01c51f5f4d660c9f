/*
 * Checks how a brain on the main camera picks a virtual camera and takes over its position, aim
 * and field of view. Tests place virtual cameras in a world, run whole frames and read the real
 * camera afterwards. Among active, enabled cameras the highest priority wins, and the latest
 * activated wins a tie. The first choice is a cut, while a later change is blended over time.
 */
#include "engine/render/CameraBrain.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderMath.h"
#include "engine/render/VirtualCamera.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

void ExpectNear(Vec3 actual, Vec3 expected, float tolerance, const char* what = "") {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

class CameraBrainTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The brain sits on the same object as the camera, so moving that object's transform moves
        // the view.
        GameObject* go = GameObject::Create("Main Camera");
        camera = go->AddComponent<Camera>();
        brain = go->AddComponent<CameraBrain>();
    }
    // Sets up the virtual camera before any frame runs, so the brain first sees it with its final
    // priority and position.
    VirtualCamera* Virtual(const std::string& name, int priority, Vec3 position, float fov = 60) {
        GameObject* go = GameObject::Create(name);
        go->GetTransform().SetPosition(position);
        auto* v = go->AddComponent<VirtualCamera>();
        v->Priority = priority;
        v->FieldOfView = fov;
        return v;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            world.RunHeadlessFrame();
        }
    }
    Vec3 CameraPosition() const { return camera->GetTransform().Position(); }

    World world;
    Camera* camera = nullptr;
    CameraBrain* brain = nullptr;
};

TEST_F(CameraBrainTest, TheFirstLiveCameraIsCutToAtOnce) {
    // Created first but with the lower priority, so picking simply the first camera would fail the
    // test.
    Virtual("Low", 5, {0, 0, 50});
    VirtualCamera* menu = Virtual("Menu", 10, {0, 4, 30}, 40);
    Frames(1);
    EXPECT_EQ(brain->ActiveVirtualCamera(), menu);
    EXPECT_FALSE(brain->IsBlending());
    ExpectNear(CameraPosition(), {0, 4, 30}, 1e-5f);
    EXPECT_FLOAT_EQ(camera->FieldOfView, 40);
}

TEST_F(CameraBrainTest, AChangeOfLiveCameraBlendsOverSixTenthsOfASecond) {
    Virtual("Menu", 10, {0, 0, 30}, 40);
    VirtualCamera* run = Virtual("Run", 5, {10, 0, 30}, 60);
    Frames(1);
    // The running camera overtakes by priority alone; nothing is switched on or off.
    run->Priority = 20;
    // 18 frames at 60 a second are 0.3 s, half of the blend: x is half way from 0 to 10, and the
    // field of view half way from 40 to 60. The tolerance leaves room for about a frame's
    // difference.
    Frames(18);
    EXPECT_EQ(brain->ActiveVirtualCamera(), run);
    EXPECT_TRUE(brain->IsBlending());
    ExpectNear(CameraPosition(), {5, 0, 30}, 0.2f, "half way at 0.3 s: the ease in-out is symmetric");
    EXPECT_NEAR(camera->FieldOfView, 50, 0.5f);
    // With these, 36 frames or 0.6 s have passed, so the target values have to be reached and not
    // just approached.
    Frames(18);
    EXPECT_FALSE(brain->IsBlending());
    ExpectNear(CameraPosition(), {10, 0, 30}, 1e-4f);
    EXPECT_FLOAT_EQ(camera->FieldOfView, 60);
}

TEST_F(CameraBrainTest, TiesGoToTheMostRecentlyActivated) {
    VirtualCamera* a = Virtual("A", 10, {1, 0, 0});
    VirtualCamera* b = Virtual("B", 10, {2, 0, 0});
    Frames(1);
    EXPECT_EQ(brain->PickLive(), b);
    // Switching the object off and on makes it the latest activated, so it wins the tie from B.
    // PickLive works from the present state, so no frame is needed in between.
    a->GetGameObject().SetActive(false);
    a->GetGameObject().SetActive(true);
    EXPECT_EQ(brain->PickLive(), a);
    a->SetEnabled(false);
    EXPECT_EQ(brain->PickLive(), b) << "a disabled virtual camera does not count";
    b->GetGameObject().SetActive(false);
    EXPECT_EQ(brain->PickLive(), nullptr);
}

TEST_F(CameraBrainTest, FollowAndLookAtTrackTheTarget) {
    GameObject* vehicle = GameObject::Create("Vehicle");
    vehicle->GetTransform().SetPosition({3, -5, 0});
    VirtualCamera* run = Virtual("Run", 10, {0, 0, 0});
    run->Follow = &vehicle->GetTransform();
    run->LookAt = &vehicle->GetTransform();
    // The offset is added along the world axes: (3, -5, 0) plus (0, -4, 20) gives (3, -9, 20).
    run->FollowOffset = {0, -4, 20};
    Frames(1);
    ExpectNear(CameraPosition(), {3, -9, 20}, 1e-4f, "target plus the world offset");
    vehicle->GetTransform().SetPosition({-2, 1, 0});
    Frames(1);
    ExpectNear(CameraPosition(), {-2, -3, 20}, 1e-4f, "followed the next frame");
    // A camera looks along its own negative z axis, so turning that axis by the rotation gives the
    // view direction.
    Vec3 forward = camera->GetTransform().Rotation() * Vec3{0, 0, -1};
    ExpectNear(forward, (Vec3{-2, 1, 0} - CameraPosition()).Normalized(), 1e-4f, "looking at the target");
    // The result holds pixels in x and y and the distance in z. The camera is 4 below the target
    // and 20 in front of it, so the distance is the root of 416, about 20.4.
    ExpectNear(camera->WorldToScreenPoint({-2, 1, 0}), {540, 960, (Vec3{0, 4, 20}).Length()}, 0.05f,
               "the target is in the middle of the screen");

    GameObject::Destroy(vehicle);
    // Destroy does not finish the removal by itself; the flush does. After it both links must read
    // as empty, and the camera falls back to its object's own place, which following has not
    // moved.
    world.FlushDestroyed();
    Frames(1);
    ExpectNear(CameraPosition(), {0, 0, 0}, 1e-4f, "without a target it sits where its object is");
}

TEST_F(CameraBrainTest, ReadsTargetsByPathFromTheSameFile) {
    // Comes before the template is built, because the JSON names its component by type.
    RegisterRenderComponents();
    ObjectTemplate level(Json::parse(R"({"name":"Level","children":[
        {"name":"Anchor","children":[{"name":"Vehicle","position":[4,-6,0]}]},
        {"name":"RunCamera","components":[{"type":"VirtualCamera","priority":30,"follow":"Level/Anchor/Vehicle",
            "lookAt":"Level/Anchor/Vehicle","followOffset":[0,-2,25],"fov":45}]}]})"),
                         "Scenes/Level");
    GameObject* built = level.Instantiate();
    auto* run = built->GetTransform().Find("RunCamera")->GetGameObject().GetComponent<VirtualCamera>();
    ASSERT_TRUE(run);
    EXPECT_EQ(run->Priority, 30);
    // The paths in the file start at the root's name, "Level/...", while Find starts below the
    // root. Both have to reach the same transform.
    EXPECT_EQ(run->Follow.Get(), built->GetTransform().Find("Anchor/Vehicle"));
    EXPECT_EQ(run->LookAt.Get(), run->Follow.Get());
    EXPECT_FLOAT_EQ(run->FieldOfView, 45);
    Frames(1);
    EXPECT_EQ(brain->ActiveVirtualCamera(), run);
    // The anchor has no position of its own, so the vehicle is at (4, -6, 0), and the offset (0,
    // -2, 25) gives (4, -8, 25).
    ExpectNear(CameraPosition(), {4, -8, 25}, 1e-4f);
    EXPECT_FLOAT_EQ(camera->FieldOfView, 45);
}

TEST_F(CameraBrainTest, WithNoVirtualCameraTheCameraStaysPut) {
    camera->GetTransform().SetPosition({1, 2, 3});
    Frames(2);
    EXPECT_EQ(brain->ActiveVirtualCamera(), nullptr);
    // The tolerance is zero: the brain must leave the transform untouched, not write back
    // something close to it.
    ExpectNear(CameraPosition(), {1, 2, 3}, 0);
}

} // namespace
