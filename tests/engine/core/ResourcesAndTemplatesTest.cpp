/*
 * Tests how assets become live objects and how data is stored, using real files in temporary
 * directories. Textures, templates and scenes are written under a resource root and loaded by path
 * without extension; instantiating a template fills a Probe component whose fields show what was
 * read. The pool tests build on the same fixture and follow copies as they are taken, returned,
 * recycled and destroyed, checking both identity and the number of activations. The save store
 * tests cover replacing, failing and refused writes. Component types and the resource root must be
 * set before a template is loaded and instantiated.
 */
#include "engine/core/Behaviour.h"
#include "engine/core/ObjectPool.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Resources.h"
#include "engine/core/SaveStore.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Texture.h"
#include "engine/core/World.h"
#include "support/FileSizeLimit.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <vector>

using namespace engine;
using testing_support::LogCapture;
using testing_support::TempDir;

namespace {

// A component with fields of each kind files can hold.
struct Probe : Behaviour {
    float Speed = 0;
    int Count = 0;
    std::string Label;
    Handle<GameObject> Target;
    std::shared_ptr<Texture> Picture;
    // Counts activations, which tells a copy that stayed active (1) from one that was switched off
    // and on again (2).
    int enables = 0;
    void OnEnable() override { ++enables; }
    // Called when a template or scene builds the component; the keys are those used in the JSON
    // texts below. Keys absent from a file, as in the pool's bare Probe, must be acceptable.
    void Read(FieldReader& r) override {
        r.Read("speed", Speed);
        r.Read("count", Count);
        r.Read("label", Label);
        Target = r.ObjectRef("target");
        Picture = r.Asset<Texture>("picture");
    }
};

class ResourcesTest : public ::testing::Test {
protected:
    // Registers Probe under the name the files use and points Resources at this test's own
    // directory, so both must happen before any load.
    void SetUp() override {
        ComponentRegistry::Add<Probe>("Probe");
        Resources::SetRoot(assets.Path());
        // A 2 x 2 picture: red at the lower left, transparent at the upper right.
        Texture t(2, 2, {});
        // Three of the four pixels are set; (1, 1) is left as the constructor made it. The colours
        // all differ, so a flipped or mirrored image is noticed.
        t.SetPixel(0, 0, {1, 0, 0, 1});
        t.SetPixel(1, 0, {0, 1, 0, 1});
        t.SetPixel(0, 1, {0, 0, 1, 1});
        std::filesystem::create_directories(assets.Path() / "Pic");
        ASSERT_TRUE(t.SavePng((assets.Path() / "Pic/7.png").string()));
    }
    // Listeners are held outside the fixture and may capture a test's locals by reference, so they
    // must be gone before the next scene load.
    void TearDown() override { SceneManager::ClearListeners(); }
    TempDir assets;
    World world;
};

TEST_F(ResourcesTest, TexturesReadPixelByPixelFromTheLowerLeft) {
    auto pic = Resources::Load<Texture>("Pic/7");
    ASSERT_TRUE(pic);
    EXPECT_EQ(pic->GetPixel(0, 0), (Color{1, 0, 0, 1}));
    // Blue was set at y = 1, the upper row. PNG stores rows from the top down, so reading without
    // turning them over would give red here.
    EXPECT_EQ(pic->GetPixel(0, 1), (Color{0, 0, 1, 1}));
    EXPECT_EQ(pic->GetPixel(1, 1).a, 0.0f);
    EXPECT_EQ(Resources::Load<Texture>("Pic/7"), pic) << "loaded once, then shared";
}

TEST_F(ResourcesTest, MissingOrEscapingPathsGiveNothing) {
    // The file really is written, so a null template for "../outside" comes from refusing the path
    // and not from a missing file.
    assets.Write("../outside.json", "{}");
    for (const char* path : {"Pic/8", "", "../outside", "/etc/passwd"}) {
        EXPECT_EQ(Resources::Load<Texture>(path), nullptr) << path;
        EXPECT_EQ(Resources::Load<ObjectTemplate>(path), nullptr) << path;
    }
}

TEST_F(ResourcesTest, TemplatesBuildTreesWithFieldsReferencesAndAssets) {
    // The target path begins with the root's own name and leads to an inactive grandchild that
    // appears later in the text, so references can be resolved only once the whole tree exists.
    assets.Write("Prefabs/Thing.json", R"({"name":"Thing","position":[1,2,3],"components":[
        {"type":"Probe","speed":2.5,"count":3,"label":"hi","target":"Thing/Arm/Hand","picture":"Pic/7"}],
        "children":[{"name":"Arm","children":[{"name":"Hand","active":false}]}]})");
    auto tmpl = Resources::Load<ObjectTemplate>("Prefabs/Thing");
    ASSERT_TRUE(tmpl);
    GameObject* a = tmpl->Instantiate();
    // A second copy shows that each instance resolves the path inside its own tree, although both
    // hold objects of the same names.
    GameObject* b = tmpl->Instantiate();
    ASSERT_NE(a, b);
    auto* probe = a->GetComponent<Probe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->Speed, 2.5f);
    EXPECT_EQ(probe->Count, 3);
    EXPECT_EQ(probe->Label, "hi");
    ASSERT_TRUE(probe->Target);
    EXPECT_EQ(probe->Target->Name(), "Hand");
    EXPECT_TRUE(probe->Target->GetTransform().IsChildOf(a->GetTransform())) << "refers within its own copy";
    EXPECT_FALSE(probe->Target->ActiveSelf());
    EXPECT_TRUE(probe->Picture);
    EXPECT_EQ(probe->enables, 1);
    EXPECT_EQ(a->GetTransform().Position(), (Vec3{1, 2, 3}));
    EXPECT_NE(b->GetComponent<Probe>()->Target.Get(), probe->Target.Get());
}

TEST_F(ResourcesTest, UnknownComponentTypesAreLoggedAndSkipped) {
    LogCapture log;
    // The unknown type comes first, so Probe is found only if building goes on after the failure.
    assets.Write("Prefabs/Odd.json", R"({"name":"Odd","components":[{"type":"Nope"},{"type":"Probe"}]})");
    GameObject* go = Resources::Load<ObjectTemplate>("Prefabs/Odd")->Instantiate();
    EXPECT_NE(go->GetComponent<Probe>(), nullptr);
    EXPECT_TRUE(log.Contains("Prefabs/Odd: unknown component type \"Nope\" on Odd"));
}

TEST_F(ResourcesTest, SceneLoadsReplaceSceneObjectsAndKeepPersistentOnes) {
    // A refers to B, which is listed after it, so the scene's objects must all exist before
    // references are looked up.
    assets.Write("Scenes/Level.json", R"({"buildIndex":2,"objects":[{"name":"A","components":[{"type":"Probe",
        "target":"B"}]},{"name":"B"}]})");
    GameObject* keep = GameObject::Create("Keep");
    keep->DontDestroyOnLoad();
    GameObject::Create("Drop");
    int notified = 0;
    SceneManager::AddSceneLoadedListener([&](const SceneInfo& s) {
        ++notified;
        EXPECT_EQ(s.buildIndex, 2);
    });
    // No frame is run between this call and the checks: the old objects are gone, the new ones
    // findable and the listener notified by the time it returns.
    ASSERT_TRUE(SceneManager::LoadScene("Scenes/Level"));
    EXPECT_EQ(notified, 1);
    EXPECT_NE(GameObject::Find("Keep"), nullptr);
    EXPECT_EQ(GameObject::Find("Drop"), nullptr);
    ASSERT_NE(GameObject::Find("A"), nullptr);
    EXPECT_EQ(GameObject::Find("A")->GetComponent<Probe>()->Target.Get(), GameObject::Find("B"))
        << "references across the scene's top-level objects";
    EXPECT_FALSE(SceneManager::LoadScene("Scenes/Missing"));
}

// Adds a pool with one registered template to the resource fixture. Its Probe counts activations,
// which shows whether a copy was deactivated between uses.
class PoolTest : public ResourcesTest {
protected:
    void SetUp() override {
        // Must come first: loading the template needs the resource root, and instantiating it
        // needs Probe to be registered.
        ResourcesTest::SetUp();
        assets.Write("Prefabs/Cube.json", R"({"name":"Cube","components":[{"type":"Probe"}]})");
        pool.Register("Cube", Resources::Load<ObjectTemplate>("Prefabs/Cube"));
    }
    // As a member of the derived fixture it is destroyed before the world and the asset directory.
    ObjectPool pool;
};

TEST_F(PoolTest, HandsOutTheMostRecentlyReturnedObjectAgainActive) {
    GameObject* a = pool.Take("Cube");
    GameObject* b = pool.Take("Cube");
    pool.Return(a);
    pool.Return(b);
    EXPECT_FALSE(a->ActiveSelf());
    // Idle copies behave as a stack: a then b went in, so b comes out first and a next.
    GameObject* again = pool.Take("Cube");
    EXPECT_EQ(again, b);
    EXPECT_TRUE(again->ActiveInHierarchy());
    EXPECT_EQ(again->GetComponent<Probe>()->enables, 2) << "activation callbacks run on take";
    EXPECT_EQ(pool.Take("Cube"), a);
}

TEST_F(PoolTest, ReturningTwiceOrAForeignObjectChangesNothing) {
    GameObject* a = pool.Take("Cube");
    pool.Return(a);
    pool.Return(a);
    EXPECT_EQ(pool.IdleCount("Cube"), 1u);
    // It has the key's name but did not come from the pool, so it must be neither deactivated nor
    // counted: membership does not go by name.
    GameObject* stranger = GameObject::Create("Cube");
    pool.Return(stranger);
    EXPECT_TRUE(stranger->ActiveSelf());
    EXPECT_EQ(pool.IdleCount("Cube"), 1u);
    EXPECT_EQ(pool.Take("Unknown"), nullptr);
}

TEST_F(PoolTest, RecycleAllReturnsEverythingHandedOutAndCopiesSurviveSceneLoads) {
    // Recycling with nothing handed out is allowed and creates no copies.
    pool.RecycleAll();
    EXPECT_EQ(pool.IdleCount("Cube"), 0u);
    GameObject* a = pool.Take("Cube");
    pool.Take("Cube");
    pool.RecycleAll();
    EXPECT_EQ(pool.ActiveCount(), 0u);
    EXPECT_EQ(pool.IdleCount("Cube"), 2u);
    EXPECT_TRUE(a->SurvivesSceneLoads());
}

TEST_F(PoolTest, AfterRecycleAllTheTakesComeInTheOrderOfTheFirstTakes) {
    // A rebuilt picture then puts every cube back where it stood, which keeps the physics update small.
    std::vector<GameObject*> first;
    for (int i = 0; i < 4; ++i) {
        first.push_back(pool.Take("Cube"));
    }
    // Leaves copy 1 at the bottom of the idle stack. RecycleAll then has to add 3, 2, 0 in that
    // order, so that the takes come off the top as 0, 2, 3 and finally 1.
    pool.Return(first[1]);
    pool.RecycleAll();
    std::vector<GameObject*> again;
    for (int i = 0; i < 4; ++i) {
        again.push_back(pool.Take("Cube"));
    }
    EXPECT_EQ(again, (std::vector<GameObject*>{first[0], first[2], first[3], first[1]}));
}

TEST_F(PoolTest, RecycleAllAroundHandsTheRetakenOutAsTheyStandAndDeactivatesTheRest) {
    std::vector<GameObject*> first;
    for (int i = 0; i < 4; ++i) {
        first.push_back(pool.Take("Cube"));
    }
    pool.Return(first[1]);
    std::vector<GameObject*> again;
    // The callback runs while everything is back in the pool but not yet deactivated. Copies taken
    // again inside it stay active throughout, which saves an OnDisable and OnEnable for each; only
    // those left idle at the end are switched off.
    pool.RecycleAllAround([&] {
        EXPECT_EQ(pool.ActiveCount(), 0u) << "everything handed out is back in the pool";
        again.push_back(pool.Take("Cube"));
        again.push_back(pool.Take("Cube"));
        // Copy 3 already went back with the rest and has not been retaken. A second entry for it
        // would let two later takes hand out the same object.
        pool.Return(first[3]);
        EXPECT_TRUE(first[3]->ActiveSelf()) << "an idle copy is not returned twice";
    });
    EXPECT_EQ(again, (std::vector<GameObject*>{first[0], first[2]})) << "the order RecycleAll gives";
    for (GameObject* retaken : again) {
        EXPECT_TRUE(retaken->ActiveSelf());
        EXPECT_EQ(retaken->GetComponent<Probe>()->enables, 1) << "never deactivated on the way";
    }
    EXPECT_FALSE(first[3]->ActiveSelf()) << "left over, so deactivated after the retake";
    EXPECT_FALSE(first[1]->ActiveSelf());
    EXPECT_EQ(pool.ActiveCount(), 2u);
    // The idle stack holds 1 below 3, so 3 comes first, just as after a plain RecycleAll.
    EXPECT_EQ(pool.Take("Cube"), first[3]);
    EXPECT_EQ(pool.Take("Cube"), first[1]);
    EXPECT_EQ(first[3]->GetComponent<Probe>()->enables, 2) << "a leftover taken later comes back afresh";
}

TEST_F(PoolTest, RecycleAllAroundDeactivatesTheLeftoversWhenTheRetakeThrows) {
    GameObject* a = pool.Take("Cube");
    GameObject* b = pool.Take("Cube");
    // The callback retakes a, the first copy handed out, and then fails. The exception must reach
    // the caller, yet b must not be left active while idle.
    EXPECT_THROW(pool.RecycleAllAround([&] {
        pool.Take("Cube");
        throw std::runtime_error("a broken picture");
    }),
                 std::runtime_error);
    EXPECT_TRUE(a->ActiveSelf());
    EXPECT_FALSE(b->ActiveSelf());
    EXPECT_EQ(pool.Take("Cube"), b);
}

TEST_F(PoolTest, DestroyedCopiesAreDroppedWhetherHandedOutOrIdle) {
    GameObject* out = pool.Take("Cube");
    GameObject* idle = pool.Take("Cube");
    GameObject* kept = pool.Take("Cube");
    pool.Return(kept);
    // Returned last, so this copy is on top of the stack when it is destroyed, and the next take
    // meets it before the kept one.
    pool.Return(idle);
    GameObject::Destroy(out);
    GameObject::Destroy(idle);
    // Destruction takes effect at the end of a frame; without one the pool would still see live
    // objects.
    world.RunHeadlessFrame();
    pool.RecycleAll();
    EXPECT_EQ(pool.ActiveCount(), 0u);
    EXPECT_EQ(pool.Take("Cube"), kept) << "the destroyed idle copy is passed over";
    EXPECT_EQ(pool.IdleCount("Cube"), 0u);
    // The idle list is empty now, so this take has to build a new copy.
    GameObject* fresh = pool.Take("Cube");
    EXPECT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->ActiveInHierarchy());
}

TEST_F(PoolTest, ALaterRegistrationReplacesTheTemplate) {
    assets.Write("Prefabs/Other.json", R"({"name":"OtherCube"})");
    // Registered before any take, so the pool holds no copies of the earlier template under this
    // key.
    pool.Register("Cube", Resources::Load<ObjectTemplate>("Prefabs/Other"));
    EXPECT_EQ(pool.Take("Cube")->Name(), "OtherCube");
}

TEST_F(PoolTest, TakesUnderSeveralKeysInTurnEachGetTheirOwnTemplate) {
    // The pool remembers the last key it looked up; switching keys, or one it does not know, must not
    // reuse that.
    assets.Write("Prefabs/Gold.json", R"({"name":"Gold"})");
    pool.Register("Gold", Resources::Load<ObjectTemplate>("Prefabs/Gold"));
    EXPECT_EQ(pool.Take("Cube")->Name(), "Cube");
    EXPECT_EQ(pool.Take("Gold")->Name(), "Gold");
    // An unknown key between known ones must neither return the previous key's copy nor spoil the
    // lookup that follows.
    EXPECT_EQ(pool.Take("Missing"), nullptr);
    EXPECT_EQ(pool.Take("Cube")->Name(), "Cube");
    EXPECT_EQ(pool.Take("Missing"), nullptr);
    EXPECT_EQ(pool.Take("Gold")->Name(), "Gold");
    assets.Write("Prefabs/Late.json", R"({"name":"Late"})");
    pool.Register("Late", Resources::Load<ObjectTemplate>("Prefabs/Late"));
    EXPECT_EQ(pool.Take("Late")->Name(), "Late") << "a key registered after the first takes";
    EXPECT_EQ(pool.Take("Gold")->Name(), "Gold");
}

TEST(SaveStoreTest, WritesReadsAndReplacesWhole) {
    TempDir dir;
    SaveStore store(dir.Path() / "save");
    EXPECT_FALSE(store.Has("Record"));
    EXPECT_FALSE(store.Read("Record"));
    // Longer than the second text on purpose: overwriting in place without truncating would leave
    // a tail of the first after "second".
    ASSERT_TRUE(store.Write("Record", "first, longer contents"));
    ASSERT_TRUE(store.Write("Record", "second"));
    EXPECT_EQ(store.Read("Record").value_or(""), "second");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path() / "save"), {}), 1)
        << "no temporary file left behind";
}

TEST(SaveStoreTest, AFailedWriteLeavesTheOldFileIntact) {
    if (geteuid() == 0) {
        // Root ignores directory permissions; stop the write part-way instead.
        TempDir dir;
        SaveStore store(dir.Path());
        ASSERT_TRUE(store.Write("Record", "old"));
        LogCapture log;
        {
            // The new contents are 12 characters, so the write breaks off after starting. The
            // limit ends with this block, before the old file is read back.
            testing_support::FileSizeLimit limit(2);
            EXPECT_FALSE(store.Write("Record", "new contents"));
        }
        EXPECT_EQ(store.Read("Record").value_or(""), "old");
        return;
    }
    TempDir dir;
    SaveStore store(dir.Path());
    ASSERT_TRUE(store.Write("Record", "old"));
    // Without write permission on the directory no entry can be created or renamed in it, though
    // the existing file stays readable and could itself still be overwritten. The write is
    // expected to fail, so it must go through a new file.
    std::filesystem::permissions(dir.Path(),
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    LogCapture log;
    EXPECT_FALSE(store.Write("Record", "new"));
    EXPECT_EQ(store.Read("Record").value_or(""), "old");
}

TEST(SaveStoreTest, IdentifiersCannotLeaveTheDirectory) {
    TempDir dir;
    SaveStore store(dir.Path() / "save");
    LogCapture log;
    // Covers a parent path, a separator inside the name, an empty name and the bare parent
    // directory; each is refused outright instead of being cleaned up into some other name.
    for (const char* id : {"../escape", "a/b", "", ".."}) {
        EXPECT_FALSE(store.Write(id, "x")) << id;
    }
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "escape"));
}

} // namespace
