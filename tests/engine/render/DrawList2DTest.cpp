/*
 * Checks the geometry that 2D drawing calls produce, without a graphics device. Calls add vertices
 * and indices to a list and group them into batches by texture and clip, and the tests read these
 * back as positions, texture coordinates and areas. The font tests go further and look at the
 * pixels of the atlas pages that the text quads point to. The last test covers the UTF-8 decoding
 * of text.
 */
#include "engine/render/DrawList2D.h"
#include "engine/render/Font.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace engine;
using Rect = DrawList2D::Rect;

namespace {

// The pixel list is empty because these tests need just the size and the identity of a texture.
std::shared_ptr<const Texture> Sprite(int w, int h) {
    return std::make_shared<Texture>(w, h, std::vector<uint8_t>{});
}

// Half the cross product of two edges. The absolute value makes the winding order irrelevant.
float TriangleArea(const Vertex2D& a, const Vertex2D& b, const Vertex2D& c) {
    return std::fabs((b.Position.x - a.Position.x) * (c.Position.y - a.Position.y) -
                     (c.Position.x - a.Position.x) * (b.Position.y - a.Position.y)) /
           2;
}

// Adds up the triangles, three indices each. Overlapping triangles count twice, so the sum is the
// covered area as long as the pieces do not overlap.
float CoveredArea(const DrawList2D& list) {
    float area = 0;
    const auto& v = list.Vertices();
    const auto& idx = list.Indices();
    for (size_t i = 0; i < idx.size(); i += 3) {
        area += TriangleArea(v[idx[i]], v[idx[i + 1]], v[idx[i + 2]]);
    }
    return area;
}

TEST(DrawList2DTest, QuadsShareADrawWhileTextureAndClipStayTheSame) {
    // Two textures of the same size: batches must be split by which object is used, not by what it
    // looks like.
    auto a = Sprite(4, 4), b = Sprite(4, 4);
    DrawList2D list;
    list.DrawQuad({0, 0, 10, 10}, Color::White(), a);
    list.DrawQuad({10, 0, 10, 10}, Color::White(), a);
    list.DrawQuad({20, 0, 10, 10}, Color::White(), b);
    list.DrawQuad({30, 0, 10, 10}, Color::White());
    list.DrawQuad({40, 0, 10, 10}, Color::White());
    list.SetClip({0, 0, 50, 50});
    list.DrawQuad({50, 0, 10, 10}, Color::White());
    list.ClearClip();
    list.DrawQuad({60, 0, 10, 10}, Color::White(), a);
    ASSERT_EQ(list.Batches().size(), 5u);
    // A quad takes six indices. Two quads with a make 12, b makes 6, two without a texture make
    // 12, the clipped one makes 6, and the last makes 6. It does not rejoin the first batch
    // although it uses a again, because a batch is one unbroken run of indices.
    const uint32_t counts[] = {12, 6, 12, 6, 6};
    uint32_t next = 0;
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(list.Batches()[i].FirstIndex, next) << i;
        EXPECT_EQ(list.Batches()[i].IndexCount, counts[i]) << i;
        next += counts[i];
    }
    EXPECT_TRUE(list.Batches()[3].Clipped);
    EXPECT_FALSE(list.Batches()[4].Clipped);

    list.Clear();
    EXPECT_TRUE(list.Empty());
    EXPECT_TRUE(list.Batches().empty());
}

TEST(DrawList2DTest, SlicedSpritesKeepTheirCornersAndShrinkThemWhenTooSmall) {
    auto sprite = Sprite(64, 64);
    DrawList2D list;
    // The borders are 16 texture pixels on each side and the scale is 2, so each corner takes 32
    // by 32 units. The sprite becomes a grid of nine quads.
    list.DrawSliced({0, 0, 200, 100}, Color::White(), sprite, {16, 16, 16, 16}, 2);
    ASSERT_EQ(list.Vertices().size(), 9u * 4);
    // Vertex 0 of a quad is its low corner and vertex 2 the opposite, high one. The border ends at
    // 16 of 64 texture pixels, which is 0.25.
    const Vertex2D* corner = &list.Vertices()[0];
    EXPECT_EQ(corner[2].Position, (Vec2{32, 32})) << "16 texture pixels at twice the scale";
    EXPECT_EQ(corner[2].Uv, (Vec2{0.25f, 0.25f}));
    // The fifth quad is the centre of the grid. It reaches from 32 to 200 - 32 = 168 across and to
    // 100 - 32 = 68 up, and in the texture to 48 of 64, or 0.75.
    const Vertex2D* middle = &list.Vertices()[4 * 4];
    EXPECT_EQ(middle[0].Position, (Vec2{32, 32}));
    EXPECT_EQ(middle[2].Position, (Vec2{168, 68}));
    EXPECT_EQ(middle[2].Uv, (Vec2{0.75f, 0.75f}));

    list.Clear();
    // The side borders want 16 + 16 = 32 units but the width is 20, so each gets 10. The height
    // has room for both of its borders, which stay at 16. The area check then shows that the
    // squeezed grid still fills the rectangle without overlap.
    list.DrawSliced({0, 0, 20, 100}, Color::White(), sprite, {16, 16, 16, 16}, 1);
    EXPECT_EQ(list.Vertices()[2].Position, (Vec2{10, 16})) << "the two side borders share the width";
    EXPECT_FLOAT_EQ(CoveredArea(list), 20 * 100);
}

TEST(DrawList2DTest, FilledSpritesCutThePictureToTheAmount) {
    struct Case {
        const char* what;
        DrawList2D::Fill fill;
        Vec2 low, high, uvLow, uvHigh;
    };
    using M = DrawList2D::FillMethod;
    // The texture is cut together with the rectangle, so the picture is not squeezed. A quarter of
    // the width 100 is 25: x runs from 100 to 125 with u from 0 to 0.25, or from 175 to 200 with u
    // from 0.75 to 1 when reversed. The vertical fill starts at the low edge.
    const Case cases[] = {
        {"horizontal", {M::Horizontal, 0.25f, false}, {100, 0}, {125, 50}, {0, 0}, {0.25f, 1}},
        {"horizontal from the right", {M::Horizontal, 0.25f, true}, {175, 0}, {200, 50}, {0.75f, 0}, {1, 1}},
        {"vertical", {M::Vertical, 0.5f, false}, {100, 0}, {200, 25}, {0, 0}, {1, 0.5f}},
        {"amount above one is full", {M::Vertical, 3, false}, {100, 0}, {200, 50}, {0, 0}, {1, 1}},
    };
    for (const Case& c : cases) {
        DrawList2D list;
        list.DrawFilled({100, 0, 100, 50}, Color::White(), Sprite(8, 8), c.fill);
        ASSERT_EQ(list.Vertices().size(), 4u) << c.what;
        EXPECT_EQ(list.Vertices()[0].Position, c.low) << c.what;
        EXPECT_EQ(list.Vertices()[2].Position, c.high) << c.what;
        EXPECT_EQ(list.Vertices()[0].Uv, c.uvLow) << c.what;
        EXPECT_EQ(list.Vertices()[2].Uv, c.uvHigh) << c.what;
    }
    DrawList2D empty;
    empty.DrawFilled({0, 0, 10, 10}, Color::White(), nullptr, {M::Horizontal, 0, false});
    EXPECT_TRUE(empty.Empty()) << "nothing drawn at zero";
}

TEST(DrawList2DTest, RadialFillCoversItsShareOfTheRectangle) {
    // The sweep is by angle, so on a square the share of area matches at every eighth of a turn.
    for (float amount : {0.125f, 0.25f, 0.5f, 0.625f, 1.0f}) {
        for (bool reverse : {false, true}) {
            DrawList2D list;
            list.DrawFilled({0, 0, 100, 100}, Color::White(), nullptr,
                            {DrawList2D::FillMethod::Radial360, amount, reverse});
            // At an eighth of a turn the fill is one triangle from the centre to the middle of an
            // edge and on to a corner: 50 * 50 / 2 = 1250, an eighth of 10000.
            EXPECT_NEAR(CoveredArea(list), 100 * 100 * amount, 1.0f)
                << amount << (reverse ? " reversed" : "");
        }
    }
    DrawList2D quarter;
    quarter.DrawFilled({0, 0, 100, 100}, Color::White(), nullptr, {DrawList2D::FillMethod::Radial360, 0.25f});
    // The centre (50, 50) is a vertex too, so the bounds include it, with a little room for
    // rounding. Since y grows upwards, the upper half is the one above 50.
    for (const Vertex2D& v : quarter.Vertices()) {
        EXPECT_GE(v.Position.x, 50.0f - 1e-3f)
            << "the first quarter, clockwise from the top, is the upper right";
        EXPECT_GE(v.Position.y, 50.0f - 1e-3f);
    }
}

class FontTest : public ::testing::Test {
protected:
    void SetUp() override {
        font = Font::LoadFile(GRIDMILL_TEST_ASSETS "/Fonts/DejaVuSans.ttf");
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the font
        // without a check.
        ASSERT_TRUE(font) << "the build copies the font into the built assets";
    }
    std::shared_ptr<Font> font;
};

TEST_F(FontTest, TextBecomesOneTexturedQuadPerVisibleGlyph) {
    DrawList2D list;
    // The x of 10.4 is a fraction on purpose: the whole-pixel check below would prove little with
    // a whole start.
    list.DrawText(*font, "Hi you", {10.4f, 100}, 32, {1, 1, 0, 1});
    ASSERT_EQ(list.Vertices().size(), 5u * 4) << "the space draws nothing";
    ASSERT_EQ(list.Batches().size(), 1u) << "one atlas page, one draw";
    const auto& page = list.Batches()[0].Texture;
    ASSERT_TRUE(page);
    float previousRight = 0;
    for (size_t q = 0; q < 5; ++q) {
        const Vertex2D* v = &list.Vertices()[q * 4];
        EXPECT_EQ(v[0].Color, (Color{1, 1, 0, 1}));
        // Neighbouring quads may overlap by up to 4 pixels, since a glyph's box can reach past its
        // advance.
        EXPECT_GE(v[0].Position.x, previousRight - 4) << "glyphs run left to right";
        EXPECT_EQ(v[0].Position.x, std::round(v[0].Position.x)) << "on whole pixels";
        previousRight = v[2].Position.x;
        // The glyph's texels hold its coverage.
        int cx = static_cast<int>((v[0].Uv.x + v[2].Uv.x) / 2 * static_cast<float>(page->Width()));
        int top = static_cast<int>(v[2].Uv.y * static_cast<float>(page->Height()));
        int bottom = static_cast<int>(v[0].Uv.y * static_cast<float>(page->Height()));
        float coverage = 0;
        for (int y = bottom; y < top; ++y) {
            coverage += page->GetPixel(cx, y).a;
        }
        EXPECT_GT(coverage, 1.0f) << "glyph " << q;
    }
    EXPECT_NEAR(list.Vertices()[0].Position.y, 100, 1) << "the H stands on the baseline";
    // The top of a 32-pixel H has to be more than 20 pixels above the baseline at 100, so y points
    // upwards here.
    EXPECT_GT(list.Vertices()[2].Position.y, 120);
}

TEST_F(FontTest, MeasureGrowsWithTheTextAndItsLines) {
    Vec2 one = font->Measure("Gold", 40);
    Vec2 two = font->Measure("Gold Gold", 40);
    Vec2 lines = font->Measure("Gold\nGold", 40);
    EXPECT_GT(one.x, 40);
    // More than double, because the space between the words has a width as well.
    EXPECT_GT(two.x, 2 * one.x);
    EXPECT_EQ(lines.x, one.x);
    // The height is a whole number of line heights, and the width is that of the widest line.
    // Empty text has no height either.
    EXPECT_EQ(lines.y, 2 * one.y);
    EXPECT_EQ(one.y, font->GetMetrics(40).LineHeight);
    EXPECT_EQ(font->Measure("", 40), (Vec2{0, 0}));
    EXPECT_GT(font->Measure("Gold", 80).x, 1.9f * one.x) << "sizes are baked separately, not scaled";
}

TEST_F(FontTest, GlyphsAreBakedOnceAndSpillOntoNewPages) {
    const Font::Glyph& a = font->GetGlyph(U'A', 24);
    // Compares addresses, not contents: the second request must return the stored glyph itself and
    // bake nothing.
    EXPECT_EQ(&font->GetGlyph(U'A', 24), &a);
    EXPECT_EQ(font->PageCount(24), 1);
    // Big glyphs fill a 512-pixel page quickly: 2 x 26 letters at 150 pixels cannot fit on one.
    for (char32_t c = U'A'; c <= U'Z'; ++c) {
        font->GetGlyph(c, 150);
        // In ASCII a small letter is 32 above its capital: 65 is A and 97 is a.
        font->GetGlyph(c + 32, 150);
    }
    EXPECT_GT(font->PageCount(150), 1);
    // Glyphs of one size are spread over pages, so text of that size may need more than one
    // texture.
    EXPECT_NE(font->GetGlyph(U'A', 150).Page, font->GetGlyph(U'z', 150).Page);
}

TEST(Utf8Test, DecodesSequencesAndReplacesBrokenOnes) {
    struct Case {
        const char* text;
        std::u32string expected;
    };
    // The bytes C3 A9 join into U+00E9, and the four bytes from F0 into U+1F4B0. A sequence cut
    // short, E9 87, gives one replacement character and not one per byte. A stray 80 is replaced
    // by itself, and the x after it survives.
    const Case cases[] = {
        {"Ab", U"Ab"},
        {"\xC3\xA9t\xC3\xA9", U"\u00E9t\u00E9"},
        {"\xE9\x87\x91", U"\u91D1"},
        {"\xF0\x9F\x92\xB0", U"\U0001F4B0"},
        {"\xE9\x87", U"\uFFFD"},
        {"\x80x", U"\uFFFDx"},
    };
    for (const Case& c : cases) {
        std::string_view text(c.text);
        std::u32string decoded;
        // NextCodepoint moves i forward itself. It has to advance on broken bytes too, or this
        // loop would not end.
        for (size_t i = 0; i < text.size();) {
            decoded += NextCodepoint(text, i);
        }
        EXPECT_EQ(decoded, c.expected) << c.text;
    }
}

} // namespace
