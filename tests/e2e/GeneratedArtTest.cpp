// The art the build generates and the skin files beside it, read back the way the game reads them.

#include "engine/core/GameObject.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Resources.h"
#include "engine/core/Texture.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/boot/GameSetup.h"
#include "game/gameplay/SkinPart.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <set>
#include <string>

using namespace engine;

namespace {

const char* const Models[] = {"Steel", "Ruby", "Jade", "Amber", "Ocean", "Candy", "Lava", "Neon"};
constexpr int PictureCount = 12;

class GeneratedArtTest : public ::testing::Test {
protected:
    void SetUp() override {
        game::RegisterEverything();
        Resources::SetRoot(GRIDMILL_TEST_ASSETS);
    }
    World world;
};

const uint8_t* PixelAt(const Texture& t, int x, int y) {
    return &t.Pixels()[(static_cast<size_t>(y) * static_cast<size_t>(t.Width()) + static_cast<size_t>(x)) *
                       4];
}

// A cube picture is read one pixel per cell; a block that is not one colour, or a pixel that is neither
// clear nor solid, would make the picture change with the cube size.
TEST_F(GeneratedArtTest, PicturesAreSolidCellsOnAClearGround) {
    for (int n = 1; n <= PictureCount; ++n) {
        auto pic = Resources::Load<Texture>("Pic/" + std::to_string(n));
        ASSERT_TRUE(pic) << n;
        ASSERT_EQ(pic->Width(), 800) << n;
        ASSERT_EQ(pic->Height(), 800) << n;
        int cells = 0, mixedBlocks = 0, halfClear = 0;
        std::set<uint32_t> colours;
        for (int cy = 0; cy < 80; ++cy) {
            for (int cx = 0; cx < 80; ++cx) {
                const uint8_t* first = PixelAt(*pic, cx * 10, cy * 10);
                for (int y = cy * 10; y < cy * 10 + 10; ++y) {
                    for (int x = cx * 10; x < cx * 10 + 10; ++x) {
                        const uint8_t* p = PixelAt(*pic, x, y);
                        mixedBlocks += std::memcmp(p, first, 4) != 0;
                        halfClear += p[3] != 0 && p[3] != 255;
                    }
                }
                if (first[3] == 255) {
                    ++cells;
                    colours.insert(static_cast<uint32_t>(first[0] << 16 | first[1] << 8 | first[2]));
                }
            }
        }
        EXPECT_EQ(mixedBlocks, 0) << "Pic/" << n;
        EXPECT_EQ(halfClear, 0) << "Pic/" << n;
        EXPECT_EQ(PixelAt(*pic, 0, 0)[3], 0) << "Pic/" << n << " corner must be clear";
        // The first mission is a small shape; none may swamp the grid or be too thin to play.
        EXPECT_GE(cells, 1500) << "Pic/" << n;
        EXPECT_LE(cells, n == 1 ? 2500 : 4500) << "Pic/" << n;
        // Base colours, their outline and shading tones.
        EXPECT_GE(colours.size(), 6u) << "Pic/" << n << " is too plain";
    }
}

TEST_F(GeneratedArtTest, EverySkinHasBothIconsWithAClearBackground) {
    for (const char* model : Models) {
        std::string base = std::string("Skin/") + model + "/Icon" + model;
        for (auto [path, side] : {std::pair{base, 256}, std::pair{base + "b", 512}}) {
            auto icon = Resources::Load<Texture>(path);
            ASSERT_TRUE(icon) << path;
            EXPECT_EQ(icon->Width(), side) << path;
            EXPECT_EQ(icon->Height(), side) << path;
            EXPECT_EQ(icon->GetPixel(0, 0).a, 0) << path;
            EXPECT_EQ(icon->GetPixel(side - 1, side - 1).a, 0) << path;
            EXPECT_EQ(icon->GetPixel(side / 2, side / 2).a, 1) << path;
        }
    }
}

struct HeadParts {
    int Gears = 0, Rods = 0, Undressed = 0;
    Vec3 Min{1e9f, 1e9f, 1e9f}, Max{-1e9f, -1e9f, -1e9f};
};

// Puts the head under a holder the way the vehicle does and measures it in world units.
HeadParts MeasureHead(const std::string& model) {
    HeadParts parts;
    auto head = Resources::Load<ObjectTemplate>("Skin/" + model + "/model" + model);
    if (!head) {
        return parts;
    }
    GameObject* holder = GameObject::Create("Holder");
    GameObject* copy = head->Instantiate(&holder->GetTransform());
    copy->GetTransform().SetLocalScale({2.5f, 2.5f, 12.5f});
    std::string gearMaterial = "Skin/" + model + "/Chi_lun " + model;
    std::string rodMaterial = "Skin/" + model + "/Gang_gan " + model;
    for (MeshRenderer* r : copy->GetComponentsInChildren<MeshRenderer>()) {
        const GameObject& owner = r->GetGameObject();
        bool gear = owner.GetComponent<game::ChiLun>(), rod = owner.GetComponent<game::Pipe>();
        const std::string& material = r->SharedMaterial() ? r->SharedMaterial()->Name : std::string();
        parts.Gears += gear && material == gearMaterial;
        parts.Rods += rod && material == rodMaterial;
        parts.Undressed += !gear && !rod;
        const Mat4& toWorld = owner.GetTransform().LocalToWorld();
        for (const MeshVertex& v : r->GetMesh()->Vertices()) {
            Vec3 p = toWorld.MultiplyPoint(v.Position);
            parts.Min = {std::min(parts.Min.x, p.x), std::min(parts.Min.y, p.y), std::min(parts.Min.z, p.z)};
            parts.Max = {std::max(parts.Max.x, p.x), std::max(parts.Max.y, p.y), std::max(parts.Max.z, p.z)};
        }
    }
    return parts;
}

TEST_F(GeneratedArtTest, HeadModelsAreToothedGearsAboutFiveUnitsAcross) {
    for (const char* model : Models) {
        HeadParts parts = MeasureHead(model);
        // A gear disc with 8 to 12 teeth (a stepped tooth has two pieces); a hub and an axle at least.
        EXPECT_GE(parts.Gears, 9) << model;
        EXPECT_LE(parts.Gears, 25) << model;
        EXPECT_GE(parts.Rods, 2) << model;
        // A part with neither marker would keep its template material whatever the skin.
        EXPECT_EQ(parts.Undressed, 0) << model;
        // Centred on the holder: each side reaches about 2.5 out (an odd tooth count is a little lopsided).
        for (float reach : {parts.Max.x, -parts.Min.x, parts.Max.y, -parts.Min.y}) {
            EXPECT_NEAR(reach, 2.5f, 0.2f) << model;
        }
        EXPECT_LT(parts.Max.z - parts.Min.z, 1.5f) << model;
    }
}

TEST_F(GeneratedArtTest, SkinMaterialsLoadWithTheirTexturesAndLookDistinct) {
    std::vector<Color> gears;
    for (const char* model : Models) {
        for (std::string kind : {"/Chi_lun ", "/Gang_gan "}) {
            std::string path = std::string("Skin/") + model + kind + model;
            auto material = Resources::Load<Material>(path);
            ASSERT_TRUE(material) << path;
            std::string file = Resources::Locate(path, ".mat.json").string();
            Json j = ReadJsonFile(file);
            if (j.contains("texture")) {
                EXPECT_TRUE(material->MainTexture) << path << " names a texture that is not built";
            }
            if (kind == "/Chi_lun ") {
                gears.push_back(material->Color);
            }
        }
    }
    for (size_t a = 0; a < gears.size(); ++a) {
        for (size_t b = a + 1; b < gears.size(); ++b) {
            float d = std::abs(gears[a].r - gears[b].r) + std::abs(gears[a].g - gears[b].g) +
                      std::abs(gears[a].b - gears[b].b);
            EXPECT_GT(d, 0.3f) << Models[a] << " and " << Models[b] << " look alike";
        }
    }
}

// The colour step across the wrap edge against the largest step between neighbouring rows (or columns)
// inside: where a texture repeats, its edge must look like any line within it, not like a cut.
float SeamRatio(const Texture& t, bool acrossRows) {
    int along = acrossRows ? t.Width() : t.Height(), across = acrossRows ? t.Height() : t.Width();
    auto at = [&](int i, int k) { return acrossRows ? PixelAt(t, i, k) : PixelAt(t, k, i); };
    auto step = [&](int k0, int k1) {
        float sum = 0;
        for (int i = 0; i < along; ++i) {
            for (int c = 0; c < 3; ++c) {
                sum += static_cast<float>(std::abs(at(i, k0)[c] - at(i, k1)[c]));
            }
        }
        return sum;
    };
    float largest = 0;
    for (int k = 0; k + 1 < across; ++k) {
        largest = std::max(largest, step(k, k + 1));
    }
    return step(across - 1, 0) / largest;
}

TEST_F(GeneratedArtTest, LevelTexturesHaveTheirSizesAndTile) {
    struct Case {
        const char* name;
        int width, height;
        bool tilesAcross;
    };
    // The belt scrolls along its second axis only; its two edges are rails, not a pattern to repeat.
    const Case cases[] = {{"Belt", 128, 512, false},
                          {"Metal", 256, 256, true},
                          {"Wall", 256, 256, true},
                          {"Floor", 256, 256, true}};
    for (const Case& c : cases) {
        auto texture = Resources::Load<Texture>(std::string("Textures/") + c.name);
        ASSERT_TRUE(texture) << c.name;
        EXPECT_EQ(texture->Width(), c.width) << c.name;
        EXPECT_EQ(texture->Height(), c.height) << c.name;
        bool opaque = true;
        for (size_t i = 3; i < texture->Pixels().size(); i += 4) {
            opaque = opaque && texture->Pixels()[i] == 255;
        }
        EXPECT_TRUE(opaque) << c.name;
        EXPECT_LE(SeamRatio(*texture, true), 1.0f) << c.name << " shows a seam where it repeats along v";
        if (c.tilesAcross) {
            EXPECT_LE(SeamRatio(*texture, false), 1.0f) << c.name << " shows a seam where it repeats along u";
        }
    }
}

} // namespace
