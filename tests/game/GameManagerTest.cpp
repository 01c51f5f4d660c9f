/*
 * Checks how a level is built from a picture and how a run is prepared and driven. Tests paint
 * pixels, let CreatePic turn them into cubes, and compare cells, colours and counters. Others set
 * upgrade levels in the shared record and call ResetGame, BeginGame or ShowCursher, then look at
 * the vehicle, cameras, converter and belt. Levels have to be set before those calls for the
 * result to follow them. Timed behaviour is checked by running a fixed number of frames.
 */
#include "LevelWorld.h"

#include "engine/core/Tween.h"
#include "game/core/ContentError.h"
#include "game/data/DataManager.h"

#include <cmath>
#include <set>

using engine::Color;
using engine::Vec3;
using game::UpgradeType;

namespace {

// Reduces cubes to their whole-number grid positions. A set ignores order and hides duplicates, so
// tests that care about either check the count or the list separately.
std::set<std::pair<int, int>> Cells(const std::vector<engine::Transform*>& cubes) {
    std::set<std::pair<int, int>> cells;
    for (engine::Transform* cube : cubes) {
        cells.emplace(static_cast<int>(cube->LocalPosition().x), static_cast<int>(cube->LocalPosition().y));
    }
    return cells;
}

// Reads the colour from the renderer's own property block, where each cube's shade is kept. The
// cube must have a MeshRenderer, as the result is used without a check.
Color CubeColour(engine::Transform& cube) {
    engine::MaterialPropertyBlock block;
    cube.GetGameObject().GetComponent<engine::MeshRenderer>()->GetPropertyBlock(block);
    return block.GetColor("_Color");
}

class GameManagerTest : public game_tests::LevelWorld {
protected:
    void SetLevel(UpgradeType type, int level) {
        game::DataManager::I().DataCenter.UpgradeLevel[type] = level;
    }
    // Index 1 is the camera whose priority changes between reset and run; at() throws if the list
    // is too short.
    engine::VirtualCamera& RunCamera() { return *Game->virtualCamera.at(1); }
};

// A cube's look-ups name the pool template in two parts, joined only when something is missing.
TEST(GameManagerStartTest, ACubesLookUpNamesTheWholeTemplateWhenItIsMissingAndGivesWhatItFound) {
    int found = 3;
    EXPECT_EQ(&game::Required(&found, "the pool template ", std::string("Cube")), &found);
    try {
        game::Required<int>(nullptr, "the pool template ", std::string("Cube"));
        // Reached only if the call above returned normally.
        ADD_FAILURE() << "nothing was thrown";
    } catch (const game::ContentError& e) {
        EXPECT_STREQ(e.what(), "the pool template Cube is missing");
    }
}

TEST(GameManagerStartTest, BeforeAnyPictureTheProgressIsZero) {
    engine::World world;
    // With no picture the count is the largest int, so progress, the cut cubes divided by all
    // cubes, comes out as 0 and never divides by zero.
    game::GameManager& game = *engine::GameObject::Create("Game")->AddComponent<game::GameManager>();
    EXPECT_EQ(game.MissionProgress(), 0.0f);
    EXPECT_EQ(game.CubeCount(), 2147483647);
}

TEST_F(GameManagerTest, APixelMakesACubeUnlessItsAlphaIsExactlyZero) {
    Paint({{{0, 0}, {1, 0, 0, 1}},
           {{10, 0}, {1, 1, 1, 0}},          // transparent whatever its colour
           {{20, 0}, {0, 0, 1, 1 / 255.0f}}, // the faintest alpha still counts
           {{15, 10}, {1, 1, 1, 1}}});       // between the sampled pixels
    Game->CreatePic();
    // One cell covers ten pixels, so pixel 20 lands in column 2. Pixel (10, 0) is sampled but
    // fully transparent, which leaves column 1 empty.
    EXPECT_EQ(Cells(Cubes()), (std::set<std::pair<int, int>>{{0, 0}, {2, 0}}));
    EXPECT_EQ(Game->CubeCount(), 2);
    EXPECT_EQ(Game->MissionProgress(), 0.0f);
}

TEST_F(GameManagerTest, EachCubeStandsInItsCellAtTheDrawnDepthAndTurnColouredWithItsAlphaScaled) {
    // The level's PicScaleZ is (0.5, 0.5), ColorRange (2, 2) and the tuning's BoxAngle (30, 30).
    Paint({{{30, 40}, {0.2f, 0.4f, 0.1f, 0.4f}}});
    Game->CreatePic();
    ASSERT_EQ(Cubes().size(), 1u);
    engine::Transform& cube = *Cubes().front();
    EXPECT_EQ(cube.Parent(), Game->CreatePoint.Get());
    // Pixel (30, 40) divided by ten gives cell (3, 4). Both ends of the depth range are 0.5, so
    // the random draw has a single outcome; the turn and shade are fixed the same way.
    EXPECT_EQ(cube.LocalPosition(), (Vec3{3, 4, 0.5f}));
    EXPECT_EQ(cube.LocalScale(), Vec3::One());
    Vec3 forward = cube.LocalRotation() * Vec3{0, 0, 1};
    EXPECT_NEAR(forward.x, 0.5f, 1e-4f) << "turned 30 degrees about its own y axis";
    EXPECT_NEAR(forward.y, 0.0f, 1e-4f);
    // Each channel is doubled. The painted blue of 0.1 falls between two 8-bit steps, and the
    // tolerance covers that error after doubling.
    Color colour = CubeColour(cube);
    // The picture stores 8 bits a channel.
    EXPECT_NEAR(colour.r, 0.4f, 0.01f);
    EXPECT_NEAR(colour.g, 0.8f, 0.01f);
    EXPECT_NEAR(colour.b, 0.2f, 0.01f);
    EXPECT_NEAR(colour.a, 0.8f, 0.01f) << "the alpha is scaled like the rest";
}

TEST_F(GameManagerTest, ARebuildGivesTheSameCubesAndClearsTheCountersAndLeftoverBodies) {
    Paint({{{0, 0}, {1, 1, 1, 1}}, {{10, 10}, {1, 1, 1, 1}}});
    Game->CreatePic();
    // Leaves a body and nonzero counters behind, so the checks after the second build would show
    // anything carried over.
    Cubes().front()->GetGameObject().AddComponent<engine::Rigidbody>();
    Game->AddCutNum();
    Game->AddLevelReward(7);
    // One of two cubes is cut, hence 0.5.
    EXPECT_EQ(Game->MissionProgress(), 0.5f);
    Game->CreatePic();
    // Gives removals that wait for the end of the frame time to finish before the cubes are
    // inspected.
    RunFrames(1);
    EXPECT_EQ(Cells(Cubes()), (std::set<std::pair<int, int>>{{0, 0}, {1, 1}}));
    EXPECT_EQ(Game->CubeCount(), 2);
    EXPECT_EQ(Game->CutCount(), 0);
    EXPECT_EQ(Game->LevelReward(), 0);
    for (engine::Transform* cube : Cubes()) {
        EXPECT_EQ(cube->GetGameObject().GetComponent<engine::Rigidbody>(), nullptr);
    }
}

class SmallCellLevelTest : public game_tests::LevelWorld {
protected:
    SmallCellLevelTest()
        : LevelWorld(R"({"CubeSize":7,"BoxAngle":[0,0],"PowerDistanceMin":1.5,"SawAudioTime":0.25})") {}
};

TEST_F(SmallCellLevelTest, CubeSizeSevenGivesA114By114GridEndingAtPixel791) {
    // Columns run from 0 to 113, and 113 * 7 = 791 is the last one sampled. Pixel (7, 14) becomes
    // cell (1, 2), which shows that x and y are not swapped.
    Paint({{{0, 0}, {1, 1, 1, 1}},
           {{791, 0}, {1, 1, 1, 1}},
           {{798, 0}, {1, 1, 1, 1}}, // would be column 114
           {{0, 791}, {1, 1, 1, 1}},
           {{0, 798}, {1, 1, 1, 1}},
           {{791, 791}, {1, 1, 1, 1}},
           {{7, 14}, {1, 1, 1, 1}}});
    Game->CreatePic();
    EXPECT_EQ(Cells(Cubes()),
              (std::set<std::pair<int, int>>{{0, 0}, {113, 0}, {0, 113}, {113, 113}, {1, 2}}));
}

class DrawOrderLevelTest : public game_tests::LevelWorld {
protected:
    DrawOrderLevelTest() : LevelWorld(R"({"BoxAngle":[0,90]})") {}
};

TEST_F(DrawOrderLevelTest, EachCubeDrawsItsDepthThenItsTurnThenItsShadeColumnByColumn) {
    // The pixels are painted in a different order from the one expected below, so the order has to
    // come from the grid walk.
    Paint({{{0, 10}, {1, 1, 1, 1}}, {{0, 0}, {1, 1, 1, 1}}, {{10, 0}, {1, 1, 1, 1}}});
    Game->PicScaleZ = {0, 1};
    Game->ColorRange = {0.5f, 1};
    // Seeded right before the build, so that the first draw belongs to the first cube.
    engine::Random::Seed(3);
    Game->CreatePic();
    std::vector<engine::Transform*> cubes = Cubes();
    ASSERT_EQ(cubes.size(), 3u);
    // The same seed replays the same sequence. Every cube takes three draws, so one draw added,
    // dropped or swapped in CreatePic shifts the values expected here.
    engine::Random::Seed(3);
    const std::pair<int, int> order[] = {{0, 0}, {0, 1}, {1, 0}};
    for (size_t k = 0; k < cubes.size(); ++k) {
        SCOPED_TRACE(k);
        float z = engine::Random::Range(0.0f, 1.0f);
        float turn = engine::Random::Range(0.0f, 90.0f);
        float shade = engine::Random::Range(0.5f, 1.0f);
        engine::Transform& cube = *cubes[k];
        EXPECT_EQ(cube.LocalPosition().x, static_cast<float>(order[k].first));
        EXPECT_EQ(cube.LocalPosition().y, static_cast<float>(order[k].second));
        EXPECT_FLOAT_EQ(cube.LocalPosition().z, z);
        Vec3 forward = cube.LocalRotation() * Vec3{0, 0, 1};
        // Turning about y by an angle t moves the forward vector's x to sin t; the factor converts
        // degrees to radians.
        EXPECT_NEAR(forward.x, std::sin(turn * 3.14159265f / 180), 1e-4f);
        // The pixels are white, so the red channel equals the shade itself.
        EXPECT_NEAR(CubeColour(cube).r, shade, 1e-5f);
    }
}

TEST_F(GameManagerTest, TheVehicleIsTheLengthsTemplateMadeAfreshAtTheAnchorAndAnOldOneGoes) {
    struct Case {
        int level;
        const char* name;
    };
    for (const Case& c : {Case{0, "Saw1"}, Case{1, "Saw2.5"}}) {
        SCOPED_TRACE(c.name);
        SetLevel(UpgradeType::Length, c.level);
        Game->ShowCursher();
        // The old vehicle may only be gone after a frame; the child count of 1 then proves that it
        // was replaced and not joined.
        RunFrames(1);
        ASSERT_EQ(Game->CrusherPoint->ChildCount(), 1);
        EXPECT_EQ(Vehicle()->GetGameObject().Name(), c.name);
        EXPECT_EQ(Vehicle()->LocalPosition(), Vec3{});
        EXPECT_EQ(Game->Crusher(), Vehicle()->GetGameObject().GetComponent<game::CrusherBody>());
    }
}

TEST_F(GameManagerTest, AResetHidesTheStickLowersTheRunCameraAndARunStartRaisesItOnTheDriveNode) {
    Paint({{{0, 0}, {1, 1, 1, 1}}});
    Game->ResetGame();
    EXPECT_FALSE(Game->JoyStick->GetGameObject().ActiveSelf());
    EXPECT_EQ(RunCamera().Priority, 9);
    EXPECT_EQ(Game->virtualCamera.at(0)->Priority, 10) << "only the run camera changes";

    // A nonzero start makes it visible that BeginGame clears the used fuel. Its camera priority of
    // 11 and the reset's 9 lie on either side of the other camera's 10.
    Game->UseOil = 50;
    Game->BeginGame();
    EXPECT_TRUE(Game->JoyStick->GetGameObject().ActiveSelf());
    EXPECT_EQ(RunCamera().Priority, 11);
    engine::Transform* drive = &Game->Crusher()->DriveForce()->GetTransform();
    EXPECT_EQ(RunCamera().Follow.Get(), drive);
    EXPECT_EQ(RunCamera().LookAt.Get(), drive);
    EXPECT_EQ(Game->UseOil, 0);
}

TEST_F(GameManagerTest, SteeringBurnsTheStickDeflectionTimesFlurRadioEachFrame) {
    Paint({{{0, 0}, {1, 1, 1, 1}}});
    Game->MoveCrusher({1, 0});
    EXPECT_EQ(Game->UseOil, 0) << "no vehicle yet: nothing happens";
    Game->ResetGame();
    struct Case {
        engine::Vec2 direction;
        float oil;
        Vec3 force;
    };
    // FlurRadio 3 in the test's tuning; the test vehicle's PowerRadio is 4.
    const Case cases[] = {
        {{0.6f, 0.8f}, 3, {2.4f, 3.2f, 0}}, {{0, 0}, 0, {0, 0, 0}}, {{-1, 0}, 3, {-4, 0, 0}}};
    for (const Case& c : cases) {
        // Starting from 10 shows that fuel is added to, not overwritten. For (0.6, 0.8) the
        // deflection is 1, so 1 * 3 is burned, and the force is each component times 4, giving 2.4
        // and 3.2.
        Game->UseOil = 10;
        Game->MoveCrusher(c.direction);
        EXPECT_NEAR(Game->UseOil, 10 + c.oil, 1e-5f);
        Vec3 force = Game->Crusher()->DriveForce()->Force;
        EXPECT_NEAR(force.x, c.force.x, 1e-5f);
        EXPECT_NEAR(force.y, c.force.y, 1e-5f);
        EXPECT_EQ(force.z, 0);
    }
}

TEST_F(GameManagerTest, WithoutTheMultiplierTheConverterIsHiddenAndStill) {
    Paint({{{0, 0}, {1, 1, 1, 1}}});
    Game->ResetGame();
    EXPECT_FALSE(Game->GoldChange->GetGameObject().ActiveSelf());
    // Checked separately because a hidden object could still have a spin running.
    EXPECT_FALSE(World.Tweens().IsTweening(*Game->GoldChange));
}

TEST_F(GameManagerTest, WithTheMultiplierTheConverterTurnsOnceASecondAboutItsYAxisForever) {
    Paint({{{0, 0}, {1, 1, 1, 1}}});
    SetLevel(UpgradeType::Multiplier, 1);
    Game->ResetGame();
    // The second reset is deliberate: it would start a second spin if the first were not stopped,
    // and the count at the end expects one.
    Game->ResetGame();
    EXPECT_TRUE(Game->GoldChange->GetGameObject().ActiveSelf());
    // The forward vector tells the angle: z is 1 at the start, x is 1 after a quarter turn and z
    // is -1 after half.
    auto facing = [&] { return Game->GoldChange->LocalRotation() * Vec3{0, 0, 1}; };
    EXPECT_NEAR(facing().z, 1, 1e-4f) << "set to the start at once";
    RunFrames(15);
    EXPECT_NEAR(facing().x, 1, 1e-3f) << "a quarter turn in a quarter second";
    RunFrames(15);
    EXPECT_NEAR(facing().z, -1, 1e-3f) << "half a turn, the full way round rather than back";
    // Ninety more frames make two seconds in all, two full turns, so the converter faces the start
    // again.
    RunFrames(30 + 60);
    EXPECT_NEAR(facing().z, 1, 1e-3f) << "it goes on turning";
    EXPECT_EQ(World.Tweens().ActiveCount(), 1u) << "a reset replaces the spin rather than adding one";
}

TEST_F(GameManagerTest, TheBeltIsShownWithTheTreadmillAndItsSpeedIsTheRowsParmEitherWay) {
    Paint({{{0, 0}, {1, 1, 1, 1}}});
    struct Case {
        int level;
        bool shown;
        float speed;
    };
    for (const Case& c : {Case{0, false, 1.5f}, Case{1, true, 4}}) {
        SCOPED_TRACE(c.level);
        SetLevel(UpgradeType::Treadmill, c.level);
        Game->ResetGame();
        EXPECT_EQ(Game->ConveyorBelt->GetGameObject().ActiveSelf(), c.shown);
        // The speed is written even while the belt is hidden.
        EXPECT_EQ(Game->ConveyorBelt->speed, c.speed);
    }
}

TEST_F(GameManagerTest, EveryFrameRenewsTheTapPermissionAndAReleasedStickZeroesTheForceWithoutFuel) {
    Paint({{{0, 0}, {1, 1, 1, 1}}});
    Game->ResetGame();
    Game->SetNowShake(false);
    RunFrames(1);
    EXPECT_TRUE(Game->NowShake());

    Game->BeginGame();
    // A force set by hand, so that the frame has something to clear.
    Game->Crusher()->DriveForce()->Force = {5, 5, 0};
    RunFrames(1);
    EXPECT_EQ(Game->Crusher()->DriveForce()->Force, Vec3{}) << "the released stick steers with (0, 0)";
    // Steering with (0, 0) has no deflection, and 0 * 3 burns nothing.
    EXPECT_EQ(Game->UseOil, 0);
}

} // namespace
