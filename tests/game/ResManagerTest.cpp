/*
 * Checks the ResManager as an object pool and as a loader of skin and picture assets. The fixture
 * writes small prefabs, builds a manager whose templates map keys to them, and calls Init before
 * any test takes an object. Objects go out through LoadRes and come back through ReturnToCache,
 * RecycleAll or a scene load; pointer identity shows whether one was reused or newly made. The
 * remaining tests compare asset paths, load art from them, and check the number text used as
 * template keys.
 */
#include "GameTestWorld.h"

#include "engine/core/SceneManager.h"
#include "engine/core/Texture.h"
#include "game/core/NumberText.h"
#include "game/gameplay/ResManager.h"
#include "support/LogCapture.h"

using engine::GameObject;
using game::ResManager;
using testing_support::LogCapture;

namespace {

// Counts activations, which lets a test tell a pooled object that was switched on again from one
// that was merely left active.
struct EnableCounter : engine::Behaviour {
    int Enables = 0;
    void OnEnable() override { ++Enables; }
};

class ResManagerTest : public game_tests::GameTestWorld {
protected:
    ResManagerTest() {
        // The prefab names this component by its type string, so it has to be registered before
        // the prefab is loaded.
        engine::ComponentRegistry::Add<EnableCounter>("EnableCounter");
        Assets.Write("Prefabs/Cube.json", R"({"name":"Cube","components":[{"type":"EnableCounter"}]})");
        Assets.Write("Prefabs/Gold5.json", R"({"name":"Gold5"})");
        Assets.Write("Prefabs/Gold2.5.json", R"({"name":"Gold2.5"})");
        // The key Cube is listed twice on purpose, first with the Gold5 prefab and last with the
        // real cube; the later entry must win.
        Build("Managers", R"({"name":"Managers","components":[{"type":"ResManager","Templates":[
            {"Key":"Cube","Template":"Prefabs/Gold5"},{"Key":"5","Template":"Prefabs/Gold5"},
            {"Key":"Cube","Template":"Prefabs/Cube"},{"Key":"2.5","Template":"Prefabs/Gold2.5"}]}]})");
        ResManager::I().Init();
    }
    ResManager& Res() { return ResManager::I(); }
};

TEST_F(ResManagerTest, ALaterEntryUnderAKeyReplacesTheEarlierAndUnknownKeysGiveNothing) {
    EXPECT_EQ(Res().LoadRes("Cube")->Name(), "Cube");
    // ShortFloatText turns 5.0 into "5" and 2.5 into "2.5", which must match the template keys
    // character for character.
    EXPECT_EQ(Res().LoadRes(game::ShortFloatText(5.0f))->Name(), "Gold5");
    EXPECT_EQ(Res().LoadRes(game::ShortFloatText(2.5f))->Name(), "Gold2.5");
    EXPECT_EQ(Res().LoadRes("7"), nullptr);
}

TEST_F(ResManagerTest, AReturnedObjectIsHandedOutAgainActiveMostRecentlyReturnedFirst) {
    GameObject* a = Res().LoadRes("Cube");
    GameObject* b = Res().LoadRes("Cube");
    ASSERT_NE(a, b);
    EXPECT_TRUE(a->ActiveInHierarchy());
    EXPECT_TRUE(a->SurvivesSceneLoads());
    Res().ReturnToCache(a);
    Res().ReturnToCache(b);
    EXPECT_FALSE(a->ActiveSelf());
    EXPECT_FALSE(b->ActiveSelf());

    GameObject* again = Res().LoadRes("Cube");
    // The pool works as a stack: a went back first and b last, so b comes out before a.
    EXPECT_EQ(again, b);
    EXPECT_TRUE(again->ActiveInHierarchy());
    EXPECT_EQ(again->GetComponent<EnableCounter>()->Enables, 2) << "taking it runs its activation again";
    EXPECT_EQ(Res().LoadRes("Cube"), a);
}

TEST_F(ResManagerTest, ReturningTwiceOrReturningAForeignObjectChangesNothing) {
    GameObject* a = Res().LoadRes("Cube");
    Res().ReturnToCache(a);
    Res().ReturnToCache(a);
    EXPECT_EQ(Res().LoadRes("Cube"), a);
    // Had the second return stored a again, this call would hand the same object to two users at
    // once.
    EXPECT_NE(Res().LoadRes("Cube"), a) << "it was kept once, not twice";

    // It bears the same name as a pooled cube, so a matching name alone must not get an object
    // into the pool.
    GameObject* stranger = GameObject::Create("Cube");
    Res().ReturnToCache(stranger);
    Res().ReturnToCache(nullptr);
    EXPECT_TRUE(stranger->ActiveSelf());
    EXPECT_NE(Res().LoadRes("Cube"), stranger);
}

TEST_F(ResManagerTest, RecycleAllAndEverySceneLoadReturnEverythingHandedOut) {
    // Nothing has been handed out yet, so this also covers recycling an empty set.
    Res().RecycleAll();
    GameObject* a = Res().LoadRes("Cube");
    GameObject* gold = Res().LoadRes("5");
    Res().RecycleAll();
    EXPECT_FALSE(a->ActiveSelf());
    EXPECT_FALSE(gold->ActiveSelf());
    // Taking the gold object again puts it back in use, so the scene load below has both it and a
    // cube to return.
    EXPECT_EQ(Res().LoadRes("5"), gold);

    Assets.Write("Scenes/Empty.json", R"({"objects":[]})");
    GameObject* b = Res().LoadRes("Cube");
    ASSERT_TRUE(engine::SceneManager::LoadScene("Scenes/Empty"));
    engine::Handle<GameObject> survivor(b);
    ASSERT_TRUE(survivor) << "pooled copies outlive the scene";
    EXPECT_FALSE(b->ActiveSelf());
    EXPECT_FALSE(gold->ActiveSelf());
    EXPECT_EQ(Res().LoadRes("Cube"), b);
}

TEST(ResourcePathTest, PathsFollowTheSkinsModelNameAndTheMissionsPicture) {
    game::SkinData skin;
    skin.Modle = "A";
    // The icon field is filled in to show that it plays no part: all five paths are built from
    // Modle alone.
    skin.Icon = "ignored";
    EXPECT_EQ(ResManager::SkinIconPath(skin), "Skin/A/IconA");
    EXPECT_EQ(ResManager::SkinIconBigPath(skin), "Skin/A/IconAb");
    EXPECT_EQ(ResManager::SkinHeadPath(skin), "Skin/A/modelA");
    EXPECT_EQ(ResManager::ChiLunMaterialPath(skin), "Skin/A/Chi_lun A");
    EXPECT_EQ(ResManager::PipeMaterialPath(skin), "Skin/A/Gang_gan A");
    game::MissionData mission;
    // The first element names its type, which fixes the list's element type and lets the second be
    // written in bare braces.
    for (auto [pic, path] : {std::pair{7, "Pic/7"}, {12, "Pic/12"}}) {
        mission.Pic = pic;
        EXPECT_EQ(ResManager::PicPath(mission), path);
    }
}

TEST_F(ResManagerTest, SkinArtAndPicturesLoadFromTheirPaths) {
    // One pixel is enough, since the test only asks whether a file loads, not what it shows.
    engine::Texture pixel(1, 1, {});
    for (const char* png : {"Skin/Red/IconRed.png", "Skin/Red/IconRedb.png", "Pic/7.png"}) {
        std::filesystem::create_directories((Assets.Path() / png).parent_path());
        ASSERT_TRUE(pixel.SavePng((Assets.Path() / png).string()));
    }
    Assets.Write("Skin/Red/modelRed.json", R"({"name":"HeadRed"})");
    Assets.Write("Skin/Red/Chi_lun Red.mat.json", R"({"color":[1,0,0,1]})");
    Assets.Write("Skin/Red/Gang_gan Red.mat.json", R"({"color":[0,0,1,1]})");
    game::SkinData red;
    red.Modle = "Red";
    game::MissionData mission;
    mission.Pic = 7;

    EXPECT_NE(Res().LoadSkinIcon(red), nullptr);
    EXPECT_NE(Res().LoadSkinIconBig(red), Res().LoadSkinIcon(red));
    EXPECT_NE(Res().LoadPic(mission), nullptr);
    ASSERT_NE(Res().LoadChiLunMaterial(red), nullptr);
    EXPECT_EQ(Res().LoadChiLunMaterial(red)->Color, (engine::Color{1, 0, 0, 1}));
    ASSERT_NE(Res().LoadPipeMaterial(red), nullptr);
    EXPECT_EQ(Res().LoadPipeMaterial(red)->Color, (engine::Color{0, 0, 1, 1}));
    GameObject* head = Res().LoadSkinHead(red);
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->Name(), "HeadRed");
    // Unlike the pooled cubes, skin heads are made anew on every call, so two calls never share
    // one object.
    EXPECT_NE(Res().LoadSkinHead(red), head) << "a new copy each time";

    game::SkinData missing;
    missing.Modle = "Nope";
    // No file was written for picture 8 or for the skin Nope, so every load below must give null.
    mission.Pic = 8;
    EXPECT_EQ(Res().LoadSkinIcon(missing), nullptr);
    EXPECT_EQ(Res().LoadPipeMaterial(missing), nullptr);
    EXPECT_EQ(Res().LoadPic(mission), nullptr);
    // Capturing starts only here, so the log holds nothing from the failed icon, material and
    // picture loads above.
    LogCapture log;
    EXPECT_EQ(Res().LoadSkinHead(missing), nullptr);
    EXPECT_EQ(log.Lines, std::vector<std::string>{"ResManager: no skin head at Skin/Nope/modelNope"});
}

TEST(ShortFloatTextTest, TheShortestTextThatReadsBackAsTheSameFloat) {
    // Whole numbers get no decimal point, unlike the saved gold text: 5 gives "5", not "5.0". The
    // float nearest 0.1 is not exactly 0.1, but "0.1" already reads back as that float, so no more
    // digits are written.
    const std::pair<float, const char*> cases[] = {
        {5, "5"},      {2.5f, "2.5"},   {0.1f, "0.1"},         {100, "100"},
        {1.1f, "1.1"}, {0.25f, "0.25"}, {123.456f, "123.456"},
    };
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(game::ShortFloatText(value), text) << value;
    }
}

} // namespace
