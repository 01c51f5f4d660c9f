/*
 * Checks the zone that cuts cubes and flings them around its centre. Enter and Exit call the
 * trigger handlers directly: entering gives a still cube a Rigidbody, counts the cut, asks for
 * sound and vibration and lists the cube in onBelt, and Update then pushes the listed bodies. The
 * cut count, the vibration permission and the sound state live in shared managers, so the tests
 * read the effects there. Vibrations are counted through a handler that the fixture installs.
 */
#include "GameplayWorld.h"

#include "engine/platform/Haptics.h"
#include "game/data/DataManager.h"
#include "game/gameplay/Crusher.h"
#include "game/platform/AudioManager.h"

#include <gmock/gmock.h>

using engine::Rigidbody;
using engine::RigidbodyConstraints;
using engine::Vec3;
using game::GameManager;

namespace {

class CrusherTest : public game_tests::GameplayWorld {
protected:
    CrusherTest() {
        LoadTables("[]");
        engine::GameObject* zone = engine::GameObject::Create("Zone");
        // The zone is kept away from the origin, so a push worked out from a cube's world position
        // and not from its offset would show.
        zone->GetTransform().SetPosition(Centre);
        Zone = zone->AddComponent<game::Crusher>();
        engine::Haptics::SetHandler([this] { ++Taps; });
    }
    // The handler captures this, so it has to be removed before the fixture goes; a later tap
    // would otherwise call into a destroyed object.
    ~CrusherTest() override { engine::Haptics::SetHandler({}); }

    void Enter(engine::GameObject& object) { Zone->OnTriggerEnter(*object.GetComponent<engine::Collider>()); }
    void Exit(engine::GameObject& object) { Zone->OnTriggerExit(*object.GetComponent<engine::Collider>()); }
    // Counts by object identity, not by name, and includes repeats, since the tests give many
    // cubes the same name and list one of them twice.
    size_t Listed(const engine::GameObject& object) const {
        return static_cast<size_t>(std::count_if(Zone->onBelt.begin(), Zone->onBelt.end(),
                                                 [&](const auto& h) { return h.object.Get() == &object; }));
    }

    const Vec3 Centre{4, 2, 0};
    game::Crusher* Zone = nullptr;
    int Taps = 0;
};

TEST_F(CrusherTest, AStillCubeIsCutOnceWithTheFixedMassTheTunedDragsAndPlanarConstraints) {
    engine::GameObject* cube = MakeCube("Cube(3)", Centre);
    Enter(*cube);
    auto* body = cube->GetComponent<Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_FLOAT_EQ(body->Mass(), 0.05f) << "not the tuning's CubeMass of 3";
    EXPECT_FLOAT_EQ(body->Drag(), 0.3f);
    EXPECT_FLOAT_EQ(body->AngularDrag(), 0.7f);
    EXPECT_EQ(body->Constraints(), RigidbodyConstraints::FreezePositionZ |
                                       RigidbodyConstraints::FreezeRotationX |
                                       RigidbodyConstraints::FreezeRotationY);
    EXPECT_EQ(GameManager::I().CutCount(), 1);
    // CanShow turns false once a sound has been asked for, so it serves here as the trace of the
    // request.
    EXPECT_FALSE(game::AudioManager::I().CanShow()) << "the cutting sound was asked for";
    EXPECT_EQ(Listed(*cube), 1u);
}

// An existing Rigidbody marks a cube as already cut, so entering again brings no second count,
// sound or tap, but the cube still joins the list to be flung.
TEST_F(CrusherTest, ACubeThatIsAlreadyABodyIsListedButNotCountedHeardOrFelt) {
    Rigidbody* body = MakeBody("Cube", Centre);
    Enter(body->GetGameObject());
    EXPECT_EQ(GameManager::I().CutCount(), 0);
    EXPECT_TRUE(game::AudioManager::I().CanShow()) << "no cutting sound";
    EXPECT_EQ(Taps, 0);
    EXPECT_EQ(Listed(body->GetGameObject()), 1u);
}

TEST_F(CrusherTest, ObjectsWhoseNameLacksCubeAreIgnored) {
    // The name match is case-sensitive, so "cube" is ignored like the others.
    for (const char* name : {"Gold5", "cube", "Saw"}) {
        SCOPED_TRACE(name);
        engine::GameObject* other = MakeCube(name, Centre);
        Enter(*other);
        EXPECT_EQ(other->GetComponent<Rigidbody>(), nullptr);
        EXPECT_EQ(Listed(*other), 0u);
    }
    EXPECT_EQ(GameManager::I().CutCount(), 0);
    EXPECT_EQ(Taps, 0);
}

TEST_F(CrusherTest, TenCubesCutInOneFrameGiveOneTapAndTheNextFrameAllowsAnother) {
    RunFrames(1);
    // The vibration is limited to one a frame but the cut count is not: ten cubes give one tap and
    // ten cuts.
    for (int i = 0; i < 10; ++i) {
        Enter(*MakeCube("Cube", Centre));
    }
    EXPECT_EQ(Taps, 1);
    EXPECT_EQ(GameManager::I().CutCount(), 10);
    RunFrames(1);
    Enter(*MakeCube("Cube", Centre));
    EXPECT_EQ(Taps, 2);
}

TEST_F(CrusherTest, WithVibrateOffNoTapIsRequested) {
    game::DataManager::I().DataCenter.Vibrate = false;
    RunFrames(1);
    for (int i = 0; i < 3; ++i) {
        Enter(*MakeCube("Cube", Centre));
    }
    EXPECT_EQ(Taps, 0);
    // The setting must be checked before the permission is asked for, because a granted NowShake
    // uses the permission up.
    EXPECT_TRUE(GameManager::I().NowShake()) << "the frame's permission stays unused";
}

// The direction is (-y, x) of the offset divided by its full 3D length, so (0, 1) is pushed
// towards -x. The speed comes from 50 / 10000 / 0.05 = 0.1. For (0.6, 0, 0.8) the length is 1, so
// 0.6 * 0.1 = 0.06 remains along y. The distance limit is exclusive: 1.49 is flung and 1.5 is not.
TEST_F(CrusherTest, CubesNearTheCentreAreFlungAtRightAnglesToTheirOffsetTurningFromXTowardsY) {
    // PowerBase 50 over 10000 on a body of 0.05 is a speed of 0.1 a frame; PowerDistanceMin is 1.5.
    struct Case {
        Vec3 offset;
        Vec3 velocity;
    };
    const Case cases[] = {
        {{1, 0, 0}, {0, 0.1f, 0}},        {{0, 1, 0}, {-0.1f, 0, 0}}, {{-1.2f, 0, 0}, {0, -0.1f, 0}},
        {{0.6f, 0, 0.8f}, {0, 0.06f, 0}}, // measured in 3D, so less in the plane; z is locked
        {{1.49f, 0, 0}, {0, 0.1f, 0}},    {{1.5f, 0, 0}, {0, 0, 0}},  {{0, -3, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "offset " << c.offset.x << ", " << c.offset.y << ", " << c.offset.z);
        Rigidbody* body = MakeBody("Cube", Centre + c.offset);
        // The push is divided by the mass, so the expected speeds hold for 0.05 only.
        body->SetMass(0.05f);
        body->SetConstraints(RigidbodyConstraints::FreezePositionZ);
        // Drops the cube of the previous case and lists the new one directly, so that Update acts
        // on a single body.
        Zone->onBelt.clear();
        game::Append(Zone->onBelt, body->GetGameObject());
        Zone->Update();
        Vec3 v = body->Velocity();
        EXPECT_NEAR(v.x, c.velocity.x, 1e-5f);
        EXPECT_NEAR(v.y, c.velocity.y, 1e-5f);
        EXPECT_NEAR(v.z, c.velocity.z, 1e-5f);
    }
}

TEST_F(CrusherTest, ACubeListedTwiceLeavesOnceAndAListedObjectWithoutABodyIsSkipped) {
    Rigidbody* body = MakeBody("Cube", Centre + Vec3{1, 0, 0});
    body->SetMass(0.05f);
    Enter(body->GetGameObject());
    Enter(body->GetGameObject());
    EXPECT_EQ(Listed(body->GetGameObject()), 2u);
    Zone->Update();
    // The pushes add up, unlike a velocity that is assigned: two entries at 0.1 each give 0.2.
    EXPECT_NEAR(body->Velocity().y, 0.2f, 1e-5f) << "each entry is flung";
    Exit(body->GetGameObject());
    EXPECT_EQ(Listed(body->GetGameObject()), 1u);

    engine::GameObject* still = MakeCube("Cube", Centre);
    // Listed directly because entering would give the cube a Rigidbody. Update has to pass over
    // the entry without adding one.
    game::Append(Zone->onBelt, *still);
    Zone->Update();
    EXPECT_EQ(still->GetComponent<Rigidbody>(), nullptr);
}

} // namespace
