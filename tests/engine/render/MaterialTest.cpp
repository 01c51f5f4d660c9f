/*
 * Checks how materials are loaded from JSON files, changed by property name and copied. Each test
 * writes the files it needs into a temporary asset root, loads them by a path without extension,
 * and looks at the resulting fields and the captured log. The asset root is global state, so the
 * fixture sets it before a test and puts it back afterwards.
 */
#include "engine/render/Material.h"
#include "engine/core/Resources.h"
#include "engine/core/Texture.h"
#include "engine/render/RenderComponents.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace engine;
using testing_support::LogCapture;
using testing_support::TempDir;

namespace {

// Gives each test a fresh asset root that already holds one texture, Textures/Belt, for materials
// to refer to.
class MaterialTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterRenderComponents();
        Resources::SetRoot(assets.Path());
        // The folder must exist before SavePng writes into it.
        std::filesystem::create_directories(assets.Path() / "Textures");
        ASSERT_TRUE(Texture(2, 2, {}).SavePng((assets.Path() / "Textures/Belt.png").string()));
    }
    // The root is static and outlives the fixture, so without this later tests would look in this
    // test's temporary folder.
    void TearDown() override { Resources::SetRoot("assets"); }
    TempDir assets;
};

TEST_F(MaterialTest, LoadsEveryFieldFromMatJson) {
    assets.Write("Materials/Belt.mat.json", R"({"color":[0.2,0.4,0.6,0.8],"texture":"Textures/Belt",
        "textureOffset":[0.25,0.5],"textureScale":[1,4],"unlit":true})");
    auto m = Resources::Load<Material>("Materials/Belt");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->Name, "Materials/Belt");
    EXPECT_EQ(m->Color, (Color{0.2f, 0.4f, 0.6f, 0.8f}));
    // Compares pointers: the material and a direct load must share one texture object.
    EXPECT_EQ(m->MainTexture, Resources::Load<Texture>("Textures/Belt"));
    EXPECT_EQ(m->GetTextureOffset("_MainTex"), (Vec2{0.25f, 0.5f}));
    EXPECT_EQ(m->GetTextureScale("_MainTex"), (Vec2{1, 4}));
    EXPECT_TRUE(m->Unlit);
    EXPECT_EQ(Resources::Load<Material>("Materials/Belt"), m) << "loaded once, then shared";
}

// A bad field does not fail the load. The colour has the wrong type and the texture names a file
// that was not written, so both keep their defaults and each leaves a log line naming the asset
// and the field.
TEST_F(MaterialTest, MissingKeysKeepDefaultsAndBadOnesAreLogged) {
    assets.Write("Materials/Plain.mat.json", R"({"color":"red","texture":"Textures/None"})");
    // Must exist before the load, as the messages are logged during it.
    LogCapture log;
    auto m = Resources::Load<Material>("Materials/Plain");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->Color, Color::White());
    EXPECT_EQ(m->MainTexture, nullptr);
    EXPECT_EQ(m->MainTextureScale, (Vec2{1, 1}));
    EXPECT_FALSE(m->Unlit);
    EXPECT_TRUE(log.Contains("Materials/Plain: field color: not a list of finite numbers"))
        << log.Lines.size();
    EXPECT_TRUE(log.Contains("Materials/Plain: field texture: no asset at Textures/None"));
}

// Covers two failures, a file that does not exist and one that does not parse; both give null.
TEST_F(MaterialTest, MissingOrBrokenFilesGiveNothing) {
    assets.Write("Materials/Broken.mat.json", "{ not json");
    LogCapture log;
    EXPECT_EQ(Resources::Load<Material>("Materials/Nowhere"), nullptr);
    EXPECT_EQ(Resources::Load<Material>("Materials/Broken"), nullptr);
    EXPECT_FALSE(log.Lines.empty()) << "the parse error is logged";
}

TEST_F(MaterialTest, NamedPropertiesReachTheMainColourAndTexture) {
    Material m;
    m.SetColor("_Color", {1, 0, 0, 1});
    m.SetTextureOffset("_MainTex", {0, 0.75f});
    EXPECT_EQ(m.Color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(m.MainTextureOffset, (Vec2{0, 0.75f}));

    LogCapture log;
    // A name the material does not know is ignored with exactly one log line.
    m.SetColor("_EmissionColor", {0, 1, 0, 1});
    EXPECT_EQ(m.Color, (Color{1, 0, 0, 1})) << "an unknown property changes nothing";
    EXPECT_EQ(log.Lines.size(), 1u);
}

TEST_F(MaterialTest, CopiesAreIndependentButShareTheTexture) {
    // The same asset name as in the first test, but without an offset, so the (0, 0) expected
    // below also needs that earlier material not to be served again.
    assets.Write("Materials/Belt.mat.json", R"({"texture":"Textures/Belt"})");
    auto shared = Resources::Load<Material>("Materials/Belt");
    // Copying the material copies its values, but the texture is held by a shared pointer, so both
    // point at the same one.
    Material copy = *shared;
    copy.SetTextureOffset("_MainTex", {0, 0.5f});
    EXPECT_EQ(shared->MainTextureOffset, (Vec2{0, 0}));
    EXPECT_EQ(copy.MainTexture, shared->MainTexture);
}

} // namespace
