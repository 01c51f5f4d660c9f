/*
 * Checks the data side of mesh drawing without a GL context. Renderers are created in a world,
 * given a mesh, a material and perhaps a property block, and then BuildFrame() gathers the visible
 * ones into groups by mesh and material. The colour to draw comes from the block when it has
 * "_Color" and otherwise from the material. Many renderers can point at one material, so the tests
 * also watch that changing one of them leaves the others alone.
 */
#include "engine/render/MeshRenderer.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderSystem.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace engine;
using testing_support::LogCapture;
using testing_support::TempDir;

namespace {

class MeshRendererTest : public ::testing::Test {
protected:
    // The returned pointer is borrowed: the object belongs to the world and is gone once it is
    // destroyed and flushed.
    MeshRenderer* Cube(const std::string& name, std::shared_ptr<Material> material) {
        GameObject* go = GameObject::Create(name);
        auto* r = go->AddComponent<MeshRenderer>();
        r->SetMesh("Cube");
        r->SetSharedMaterial(std::move(material));
        return r;
    }
    RenderSystem& System() { return world.System<RenderSystem>(); }

    World world;
    // Plain white by default, so a colour seen in a test must have come from a block.
    std::shared_ptr<Material> shared = std::make_shared<Material>();
};

TEST_F(MeshRendererTest, SetPropertyBlockCopiesTheValues) {
    MeshRenderer* a = Cube("CubeA", shared);
    MeshRenderer* b = Cube("CubeB", shared);
    // The game reuses one block for every cube it colours.
    MaterialPropertyBlock block;
    block.SetColor("_Color", {1, 0, 0, 1});
    a->SetPropertyBlock(block);
    // Changing the block after it was set must not reach `a`, or both cubes would turn blue.
    block.SetColor("_Color", {0, 0, 1, 1});
    b->SetPropertyBlock(block);

    EXPECT_EQ(a->DrawColor(), (Color{1, 0, 0, 1}));
    EXPECT_EQ(b->DrawColor(), (Color{0, 0, 1, 1}));
    MaterialPropertyBlock readBack;
    a->GetPropertyBlock(readBack);
    EXPECT_EQ(readBack.GetColor("_Color"), (Color{1, 0, 0, 1}));
    readBack.SetColor("_Color", {0, 1, 0, 1});
    EXPECT_EQ(a->DrawColor(), (Color{1, 0, 0, 1})) << "the read-back block is a copy too";
    EXPECT_EQ(shared->Color, Color::White()) << "the shared material is untouched";

    // Setting an empty block is the way to remove an override: the earlier red is replaced, not
    // merged with.
    a->SetPropertyBlock(MaterialPropertyBlock{});
    EXPECT_EQ(a->DrawColor(), Color::White()) << "an empty block falls back to the material";
}

// "_Color" is reached through MainColor(), which is null until that name is set, even when the
// block holds other colours.
TEST_F(MeshRendererTest, ABlockKeepsTheMainColourAndOtherPropertiesApart) {
    MaterialPropertyBlock block;
    EXPECT_TRUE(block.IsEmpty());
    block.SetColor("_Tint", {0, 1, 0, 1});
    EXPECT_FALSE(block.IsEmpty());
    EXPECT_FALSE(block.HasColor("_Color"));
    EXPECT_EQ(block.MainColor(), nullptr);
    block.SetColor("_Color", {1, 0, 0, 1});
    block.SetColor("_Color", {0, 0, 1, 1});
    EXPECT_EQ(block.GetColor("_Color"), (Color{0, 0, 1, 1})) << "a second set replaces the first";
    EXPECT_EQ(block.GetColor("_Tint"), (Color{0, 1, 0, 1}));
    // A name that is not in the block reads as transparent black, so HasColor() is what tells an
    // unset colour from one set to that value.
    EXPECT_EQ(block.GetColor("_Colo"), (Color{0, 0, 0, 0})) << "names match in full";

    MeshRenderer* cube = Cube("Cube", shared);
    cube->SetPropertyBlock(block);
    MaterialPropertyBlock readBack;
    cube->GetPropertyBlock(readBack);
    EXPECT_EQ(readBack.GetColor("_Tint"), (Color{0, 1, 0, 1})) << "the other properties are copied too";
    EXPECT_EQ(cube->DrawColor(), (Color{0, 0, 1, 1}));

    // Clear must drop both the main colour and the other properties.
    block.Clear();
    EXPECT_TRUE(block.IsEmpty());
    EXPECT_FALSE(block.HasColor("_Color"));
    EXPECT_FALSE(block.HasColor("_Tint"));
}

// Changing a material through one renderer must not change the rest. Material() therefore swaps
// the shared material for a private copy on the first call, and SharedMaterial() returns that copy
// from then on.
TEST_F(MeshRendererTest, MaterialMakesOneOwnCopyOnFirstUse) {
    shared->MainTextureOffset = {0, 0.1f};
    MeshRenderer* belt = Cube("Belt", shared);
    MeshRenderer* other = Cube("Other", shared);

    Material& own = belt->Material();
    EXPECT_EQ(own.MainTextureOffset, (Vec2{0, 0.1f})) << "starts as a copy of the shared one";
    own.SetTextureOffset("_MainTex", {0, 0.6f});
    EXPECT_EQ(&belt->Material(), &own) << "later calls return the same copy";
    EXPECT_EQ(belt->SharedMaterial().get(), &own) << "and the renderer now draws with it";
    EXPECT_EQ(other->SharedMaterial(), shared);
    EXPECT_EQ(shared->MainTextureOffset, (Vec2{0, 0.1f}));

    auto replacement = std::make_shared<Material>();
    // Drops the private copy, so `own` must not be used after this line. The next Material() call
    // copies the replacement.
    belt->SetSharedMaterial(replacement);
    EXPECT_FALSE(belt->HasOwnMaterial());
    EXPECT_NE(&belt->Material(), replacement.get()) << "a new copy, of the new material";
}

// Five cubes start out alike and three are hidden in different ways, so only cubes 0 and 4 should
// be left in their group. Two more renderers differ in material or mesh and need groups of their
// own.
TEST_F(MeshRendererTest, OneGroupPerMeshAndMaterialOnlyForVisibleRenderers) {
    std::vector<MeshRenderer*> cubes;
    for (int i = 0; i < 5; ++i) {
        cubes.push_back(Cube("Cube" + std::to_string(i), shared));
        MaterialPropertyBlock block;
        // Red is 0.1 * i and, below, x is i, so each cube can be recognised in the instance data.
        block.SetColor("_Color", {0.1f * static_cast<float>(i), 0, 0, 1});
        cubes.back()->SetPropertyBlock(block);
        cubes.back()->GetTransform().SetPosition({static_cast<float>(i), 0, 0});
    }
    cubes[1]->GetGameObject().SetActive(false);
    cubes[2]->SetEnabled(false);
    GameObject::Destroy(&cubes[3]->GetGameObject());
    // Destroy only marks the object; the flush removes it. cubes[3] must not be touched from here
    // on.
    world.FlushDestroyed();
    // Called only for its side effect: the belt gets its own material and can no longer share the
    // cubes' group.
    Cube("Belt", shared)->Material();
    Cube("Ball", shared)->SetMesh("Sphere");

    const RenderFrame& frame = System().BuildFrame();
    // An ASSERT, since the next line indexes the list.
    ASSERT_EQ(frame.Groups.size(), 3u) << "the cubes, the belt with its own material, the ball";
    const DrawGroup& cubesGroup = frame.Groups[0];
    EXPECT_EQ(cubesGroup.Material, shared.get());
    ASSERT_EQ(cubesGroup.InstanceCount, 2u) << "inactive, disabled and destroyed cubes are left out";
    std::vector<float> xs, reds;
    for (uint32_t i = 0; i < cubesGroup.InstanceCount; ++i) {
        // Instances of all groups lie in one array, and a group owns the stretch of InstanceCount
        // entries that starts at FirstInstance.
        const InstanceData& d = frame.Instances[cubesGroup.FirstInstance + i];
        // Element 12 of a column-major 4x4 matrix is the x of its translation.
        xs.push_back(d.Model[12]);
        reds.push_back(d.Color.r);
    }
    // Sorted so that the checks do not depend on the order of instances within a group. What
    // remains is x = 0 and 4 with red 0 and 0.4.
    std::sort(xs.begin(), xs.end());
    std::sort(reds.begin(), reds.end());
    EXPECT_EQ(xs, (std::vector<float>{0, 4}));
    EXPECT_NEAR(reds[1], 0.4f, 1e-6f) << "each cube keeps its own colour";

    // Cubes 0, 1 and 4 are now visible. BuildFrame() runs again, so nothing from the earlier
    // `frame` is read after this.
    cubes[1]->GetGameObject().SetActive(true);
    EXPECT_EQ(System().BuildFrame().Groups[0].InstanceCount, 3u) << "reactivated from the pool, drawn again";
}

// No backend is set in this fixture, yet the counters still work: 100 cubes with one mesh and one
// material are one group, and so one draw.
TEST_F(MeshRendererTest, NullRendererCountsOneDrawPerGroup) {
    for (int i = 0; i < 100; ++i) {
        Cube("Cube", shared);
    }
    world.RunHeadlessFrame();
    EXPECT_EQ(System().Stats().SceneDrawCalls, 1);
    EXPECT_EQ(System().Stats().Instances, 100);
}

// Loads two templates, one complete and one that names an unknown mesh. The components must be
// registered and the root set before the first load.
TEST_F(MeshRendererTest, ReadsItsFieldsFromATemplate) {
    TempDir assets;
    Resources::SetRoot(assets.Path());
    RegisterRenderComponents();
    assets.Write("Materials/Cube.mat.json", R"({"color":[0.5,0.5,0.5,1]})");
    assets.Write("Prefabs/Cube.json", R"({"name":"Cube","components":[
        {"type":"MeshRenderer","mesh":"Cube","material":"Materials/Cube","color":[1,0.5,0,1]}]})");
    assets.Write("Prefabs/Odd.json",
                 R"({"name":"Odd","components":[{"type":"MeshRenderer","mesh":"Teapot"}]})");
    auto cubeTemplate = Resources::Load<ObjectTemplate>("Prefabs/Cube");
    ASSERT_TRUE(cubeTemplate);
    // Two instances from one template, to show that they share the material and do not each load
    // their own.
    auto* a = cubeTemplate->Instantiate()->GetComponent<MeshRenderer>();
    auto* b = cubeTemplate->Instantiate()->GetComponent<MeshRenderer>();
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->MeshName(), "Cube");
    EXPECT_EQ(a->GetMesh(), Mesh::Builtin("Cube").get());
    EXPECT_EQ(a->SharedMaterial(), b->SharedMaterial()) << "copies share the loaded material";
    EXPECT_EQ(a->SharedMaterial()->Color, (Color{0.5f, 0.5f, 0.5f, 1}));
    EXPECT_EQ(a->DrawColor(), (Color{1, 0.5f, 0, 1})) << "the colour goes into the property block";

    LogCapture log;
    // An unknown mesh name does not stop the object from being made; it gets a renderer with no
    // mesh and a log line.
    auto* odd = Resources::Load<ObjectTemplate>("Prefabs/Odd")->Instantiate()->GetComponent<MeshRenderer>();
    EXPECT_EQ(odd->GetMesh(), nullptr);
    EXPECT_TRUE(log.Contains("MeshRenderer on Odd: no built-in mesh named \"Teapot\""));
    // Only `a` and `b` count; `odd` is in the world and active but has no mesh to draw.
    EXPECT_EQ(System().BuildFrame().Instances.size(), 2u) << "a renderer without a mesh draws nothing";
    // The root is global, so it is put back for the tests that follow.
    Resources::SetRoot("assets");
}

} // namespace
