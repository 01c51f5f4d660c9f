/*
 * Drives a ConveyorBelt by hand and checks the bodies it moves and the texture it scrolls. Touch
 * and Leave call the belt's collision handlers directly, which add to and remove from onBelt, and
 * Update then sets the velocity of what is listed. The scrolling test runs real frames instead,
 * because the belt takes its material when it starts.
 */
#include "GameplayWorld.h"

#include "engine/physics/Collision.h"
#include "engine/render/Material.h"
#include "game/gameplay/ConveyorBelt.h"

using engine::Vec3;

namespace {

class ConveyorBeltTest : public game_tests::GameplayWorld {
protected:
    ConveyorBeltTest() {
        Assets.Write("Materials/Belt.mat.json", R"({"color":[1,1,1,1]})");
        engine::GameObject* belt = Build("Belt", R"({"name":"Belt","components":[
            {"type":"MeshRenderer","mesh":"Cube","material":"Materials/Belt"},
            {"type":"ConveyorBelt","UVRadio":0.5,"speed":2,"direction":[0,0,1]}]})");
        Belt = belt->GetComponent<game::ConveyorBelt>();
    }

    // Builds the contact by hand, so a body counts as touching without the physics step having to
    // bring the two together.
    void Touch(engine::Rigidbody& body) {
        engine::Collision contact{body.GetGameObject().GetComponent<engine::Collider>(),
                                  &body.GetGameObject(), &body};
        Belt->OnCollisionEnter(contact);
    }
    void Leave(engine::Rigidbody& body) {
        engine::Collision contact{body.GetGameObject().GetComponent<engine::Collider>(),
                                  &body.GetGameObject(), &body};
        Belt->OnCollisionExit(contact);
    }
    // Needs a started belt: material is taken at the start, so run a frame before calling this.
    engine::Vec2 Offset() const { return Belt->material->GetTextureOffset("_MainTex"); }

    game::ConveyorBelt* Belt = nullptr;
};

TEST_F(ConveyorBeltTest, ACubeOnTheBeltHasItsVelocitySetToSpeedTimesDirectionEveryFrame) {
    struct Case {
        Vec3 direction;
        float speed;
        Vec3 velocity;
    };
    const Case cases[] = {
        {{1, 0, 0}, 3, {3, 0, 0}},
        {{0, 0, -2}, 1.5f, {0, 0, -3}}, // the direction's length scales the speed
        {{1, 0, 0}, 0, {0, 0, 0}},      // a belt at rest holds its cubes still
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "speed " << c.speed);
        engine::Rigidbody* cube = MakeBody("Cube(1)", {0, 1, 0});
        Touch(*cube);
        Belt->direction = c.direction;
        Belt->speed = c.speed;
        for (int frame = 0; frame < 3; ++frame) {
            // An unrelated velocity is put back before each update, so a belt that added to it, or
            // acted on the first frame only, would fail.
            cube->SetVelocity({7, 8, 9});
            Belt->Update();
            EXPECT_EQ(cube->Velocity(), c.velocity) << "assigned, replacing what it had";
        }
        // Takes the cube off the list, so the next case begins with an empty belt.
        Leave(*cube);
    }
}

// Each touch adds an entry, so the cube is listed twice while the coin is turned away on entering.
// The velocity is assigned per entry, not added, so two entries still give 2 along z and not 4.
// The cube is released only after as many exits as entries.
TEST_F(ConveyorBeltTest, OnlyCubesAreDrivenAndOneLeavingTakesOutOneOfItsEntries) {
    engine::Rigidbody* coin = MakeBody("Gold5", {0, 1, 0});
    engine::Rigidbody* cube = MakeBody("Cube", {0, 1, 0});
    Touch(*coin);
    Touch(*cube);
    Touch(*cube);
    ASSERT_EQ(Belt->onBelt.size(), 2u);
    Belt->Update();
    EXPECT_EQ(coin->Velocity(), Vec3{}) << "not a cube";
    EXPECT_EQ(cube->Velocity(), (Vec3{0, 0, 2}));

    Leave(*cube);
    EXPECT_EQ(Belt->onBelt.size(), 1u);
    Leave(*cube);
    // A body keeps the velocity it was last given, so it is cleared first; otherwise the old value
    // would look like driving.
    cube->SetVelocity({});
    Belt->Update();
    EXPECT_EQ(cube->Velocity(), Vec3{}) << "no longer touching";
}

TEST_F(ConveyorBeltTest, TheTextureScrollsAlongItsSecondAxisBySpeedTimeAndUVRadio) {
    RunFrames(1);
    ASSERT_NE(Belt->material, nullptr) << "taken when the belt starts";
    // The first frame may already have scrolled the texture, so the difference is measured and not
    // the absolute offset.
    float before = Offset().y;
    RunFrames(30);
    // 2 units a second for half a second, at 0.5 texture units per unit of travel.
    EXPECT_NEAR(Offset().y - before, 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(Offset().x, 0);

    Belt->speed = 0;
    float stopped = Offset().y;
    RunFrames(10);
    EXPECT_FLOAT_EQ(Offset().y, stopped) << "a belt at rest does not scroll";
}

} // namespace
