/*
 * Checks how a CrusherBody steers its vehicle and how it is dressed in a skin. The steering tests
 * need just a bare vehicle with a ConstantForce on a child node, and read the force that Move
 * leaves there. The others use a level whose vehicle is shown by the fixture, and look at the
 * head, materials and scale under the drive node. Removed nodes stay in place until the frame
 * ends, so child counts are taken after a frame has run.
 */
#include "LevelWorld.h"

#include "game/gameplay/SkinPart.h"
#include "game/gameplay/TransformEx.h"

using engine::Vec3;
using game::CrusherBody;

namespace {

TEST(CrusherBodyMoveTest, TheForceIsTheSteeringTimesPowerRadioInWorldXAndYAndTheLatestCallWins) {
    engine::World world;
    engine::GameObject* vehicle = engine::GameObject::Create("Saw");
    // The body is added before its drive child exists, and the next test does it the other way
    // round; Move must find the force in both orders.
    auto* body = vehicle->AddComponent<CrusherBody>();
    auto* drive =
        engine::GameObject::Create("Drive", &vehicle->GetTransform())->AddComponent<engine::ConstantForce>();
    struct Case {
        float powerRadio;
        engine::Vec2 steering;
        Vec3 force;
    };
    const Case cases[] = {
        {10, {1, 0}, {10, 0, 0}}, // the default PowerRadio
        {10, {-0.5f, 0.25f}, {-5, 2.5f, 0}},
        {4, {0.6f, 0.8f}, {2.4f, 3.2f, 0}},
        {4, {0, 0}, {0, 0, 0}},
    };
    EXPECT_EQ(body->PowerRadio, 10);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.steering.x << ", " << c.steering.y);
        body->PowerRadio = c.powerRadio;
        // This first call must leave no trace: if forces added up, the first case would give 10 *
        // (0.3 + 1) = 13 along x and not 10.
        body->Move({0.3f, 0.3f});
        body->Move(c.steering);
        EXPECT_NEAR(drive->Force.x, c.force.x, 1e-5f);
        EXPECT_NEAR(drive->Force.y, c.force.y, 1e-5f);
        EXPECT_EQ(drive->Force.z, 0);
    }
}

TEST(CrusherBodyMoveTest, TurningTheVehicleOffOrOnAgainResetsTheForceUntilTheNextMove) {
    engine::World world;
    engine::GameObject* vehicle = engine::GameObject::Create("Saw");
    auto* drive =
        engine::GameObject::Create("Drive", &vehicle->GetTransform())->AddComponent<engine::ConstantForce>();
    auto* body = vehicle->AddComponent<CrusherBody>();
    // The vehicle starts active, so the first round switches it off and the second on. The second
    // Move comes while it is off, and nothing of it may survive the switch back on.
    for (bool active : {false, true}) {
        body->Move({1, 1});
        vehicle->SetActive(active);
        EXPECT_EQ(drive->Force, Vec3{}) << (active ? "on again" : "off");
    }
    body->Move({0, -1});
    EXPECT_EQ(drive->Force, (Vec3{0, -10, 0}));
}

class CrusherBodyTest : public game_tests::LevelWorld {
protected:
    // ShowCursher must come first, since it makes the vehicle available and dresses it. The holder
    // is taken as the drive node's first child, so the order of children in the test level
    // matters.
    CrusherBodyTest() {
        Game->ShowCursher();
        Body = Game->Crusher();
        Drive = &Body->DriveForce()->GetTransform();
        Holder = Drive->GetChild(0);
    }
    // The path is relative to the drive node and must lead to a node with a renderer, since the
    // result is dereferenced unchecked.
    engine::MeshRenderer& Part(const char* path) {
        return *Drive->Find(path)->GetGameObject().GetComponent<engine::MeshRenderer>();
    }

    CrusherBody* Body = nullptr;
    engine::Transform* Drive = nullptr;
    engine::Transform* Holder = nullptr;
};

TEST_F(CrusherBodyTest, DressingTwiceLeavesOneHeadPosedUnderTheHolderOnceTheFrameEnds) {
    Body->ChangeSkin();
    // The fixture has already dressed the vehicle once, so a second head now joins the first. The
    // old one goes when the frame ends, which is why the count is taken afterwards.
    RunFrames(1);
    ASSERT_EQ(Holder->ChildCount(), 1);
    engine::Transform& head = *Holder->GetChild(0);
    EXPECT_EQ(head.GetGameObject().Name(), "HeadRed");
    EXPECT_EQ(head.LocalPosition(), Vec3{});
    EXPECT_EQ(head.LocalScale(), (Vec3{2.5f, 2.5f, 12.5f}));
    // Turning the forward axis by the head's rotation and finding z still near 1 shows that the
    // head is not tilted away from it.
    Vec3 forward = head.LocalRotation() * Vec3{0, 0, 1};
    EXPECT_NEAR(forward.z, 1, 1e-5f) << "no turn of its own";
}

TEST_F(CrusherBodyTest, ActiveGearsAndRodsTakeTheSkinsMaterialsAndAnInactiveGearKeepsItsOwn) {
    EXPECT_EQ(MaterialColour(Part("Wheel")), GearColour);
    EXPECT_EQ(MaterialColour(Part("Rod")), RodColour);
    EXPECT_EQ(MaterialColour(Part("Spare")), PartColour);
    EXPECT_EQ(MaterialColour(Part("Holder/HeadRed/Gear")), GearColour) << "the head's own gear too";
}

TEST_F(CrusherBodyTest, TheDriveNodeIsScaledByTheSizeParmTimesPointFour) {
    // Size Parm 3 in the test's upgrade rows.
    EXPECT_NEAR(Drive->LocalScale().x, 1.2f, 1e-5f);
    EXPECT_NEAR(Drive->LocalScale().y, 1.2f, 1e-5f);
    EXPECT_NEAR(Drive->LocalScale().z, 1.2f, 1e-5f);
}

TEST_F(CrusherBodyTest, DestroyAllChildrenTakesEveryDirectChildAtTheFramesEndAndReturnsTheNode) {
    EXPECT_EQ(&game::TransformEx::DestroyAllChildren(*Drive), Drive);
    // The four are Holder, Wheel, Rod and Spare; code that runs in the same frame still sees them.
    EXPECT_EQ(Drive->ChildCount(), 4) << "removal waits for the end of the frame";
    RunFrames(1);
    EXPECT_EQ(Drive->ChildCount(), 0);
}

} // namespace
