// A virtual camera that keeps a world box inside a region of the screen: on every screen shape the box's
// corners project inside the region, the camera backs away only as far as the shape needs, and it follows
// its target only as far as the box stays inside.

#include "engine/core/World.h"
#include "engine/render/CameraView.h"
#include "engine/render/RenderMath.h"
#include "engine/render/VirtualCamera.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class KeepInViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject* go = GameObject::Create("Framing");
        go->GetTransform().SetPosition({0, 0, 30});
        camera = go->AddComponent<VirtualCamera>();
        camera->KeepInViewMin = {-40, -10, 0};
        camera->KeepInViewMax = {40, 70, 0};
        camera->ViewRegionMin = {0.05f, 0.3f};
        camera->ViewRegionMax = {0.95f, 0.9f};
    }
    // Where the box's corners land, as fractions of a screen of `aspect`.
    std::vector<Vec2> Corners(const CameraPose& pose, float aspect) const {
        CameraView view;
        view.Position = pose.Position;
        view.Rotation = pose.Rotation;
        view.FieldOfView = pose.FieldOfView;
        view.Height = 1000;
        view.Width = static_cast<int>(1000 * aspect);
        std::vector<Vec2> out;
        for (Vec3 c : {Vec3{-40, -10, 0}, Vec3{40, -10, 0}, Vec3{-40, 70, 0}, Vec3{40, 70, 0}}) {
            Vec3 s = view.WorldToScreenPoint(c);
            EXPECT_GT(s.z, 0);
            out.push_back({s.x / static_cast<float>(view.Width), s.y / static_cast<float>(view.Height)});
        }
        return out;
    }
    void ExpectInsideRegion(const CameraPose& pose, float aspect, const std::string& what) const {
        for (Vec2 c : Corners(pose, aspect)) {
            EXPECT_TRUE(c.x >= 0.05f - 1e-3f && c.x <= 0.95f + 1e-3f && c.y >= 0.3f - 1e-3f &&
                        c.y <= 0.9f + 1e-3f)
                << what << ": a corner lands at (" << c.x << ", " << c.y << ")";
        }
    }

    World world;
    VirtualCamera* camera = nullptr;
};

TEST_F(KeepInViewTest, TheBoxFitsTheRegionOnEveryShapeAndTheTallerShapeStandsFurtherBack) {
    struct Case {
        float aspect;
        const char* what;
    };
    float previousDistance = 0;
    for (Case c : {Case{16.0f / 9, "landscape"}, Case{3.0f / 4, "3:4"}, Case{9.0f / 16, "9:16"},
                   Case{9.0f / 21, "9:21"}}) {
        CameraPose pose = camera->Pose(c.aspect);
        ExpectInsideRegion(pose, c.aspect, c.what);
        EXPECT_GE(pose.Position.z, previousDistance - 1e-3f) << c.what;
        previousDistance = pose.Position.z;
        // Tight on the limiting axis: a little nearer and a corner would leave the region.
        CameraPose nearer = pose;
        nearer.Position.z -= 0.5f;
        bool outside = false;
        for (Vec2 corner : Corners(nearer, c.aspect)) {
            outside = outside || corner.x < 0.05f || corner.x > 0.95f || corner.y < 0.3f || corner.y > 0.9f;
        }
        EXPECT_TRUE(outside) << c.what << " stands no further back than it needs";
    }
}

TEST_F(KeepInViewTest, ACameraAlreadyFarEnoughStaysWhereItIs) {
    camera->GetTransform().SetPosition({0, 30, 400});
    CameraPose pose = camera->Pose(9.0f / 16);
    EXPECT_NEAR(pose.Position.z, 400, 1e-2f);
    EXPECT_NEAR(pose.Position.y, 30, 1e-2f);
}

TEST_F(KeepInViewTest, ItFollowsItsTargetWithinTheSlackAndNoFurther) {
    GameObject* target = GameObject::Create("Target");
    camera->Follow = &target->GetTransform();
    camera->LookAt = &target->GetTransform();
    camera->FollowOffset = {0, 0, 30};
    float aspect = 9.0f / 16;
    // On a tall screen the width sets the distance, which leaves room to move up and down: with the box's
    // top and bottom held in the region, the camera's height can go from about 6.8 to 21.6 here.
    target->GetTransform().SetPosition({0, 10, 0});
    float lower = camera->Pose(aspect).Position.y;
    target->GetTransform().SetPosition({0, 18, 0});
    float higher = camera->Pose(aspect).Position.y;
    EXPECT_NEAR(lower, 10, 1e-2f);
    EXPECT_NEAR(higher, 18, 1e-2f) << "followed all the way";
    target->GetTransform().SetPosition({30, 500, 0});
    CameraPose far = camera->Pose(aspect);
    ExpectInsideRegion(far, aspect, "target far away");
    EXPECT_LT(far.Position.y, 500);
}

TEST_F(KeepInViewTest, WithoutABoxThePoseIsTheOneOfItsPlaceAndTargets) {
    camera->KeepInViewMax = camera->KeepInViewMin;
    CameraPose pose = camera->Pose(9.0f / 21);
    EXPECT_NEAR(pose.Position.z, 30, 1e-4f);
}

} // namespace
