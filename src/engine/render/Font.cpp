/*
 * Turns the codepoints of a TrueType font into glyph images on atlas pages and lays out text with
 * them. LayOut walks the text with NextCodepoint and asks GetGlyph for each glyph; one not yet
 * cached goes through Rasterise, which gets room on a page from Reserve and writes its coverage
 * there. Measure runs the same LayOut, so measured and drawn text agree, and measuring can add
 * atlas pages too. Glyphs and pages stay for the font's lifetime.
 */
#include "engine/render/Font.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <stb/stb_truetype.h>

namespace engine {
namespace {
constexpr int PageSize = 512;
// Empty texels between glyphs, so filtering never pulls in a neighbour.
constexpr int Padding = 1;
} // namespace

// stbtt_fontinfo points into the font's bytes instead of copying them, so `data` must live as long
// as `info` and stay unchanged after stbtt_InitFont.
struct Font::Impl {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
};

Font::Font(std::vector<unsigned char> data) : _impl(std::make_unique<Impl>()) {
    _impl->data = std::move(data);
}

Font::~Font() = default;

std::shared_ptr<Font> Font::LoadFile(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return nullptr;
    }
    std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto font = std::make_shared<Font>(std::move(data));
    const unsigned char* bytes = font->_impl->data.data();
    int offset = stbtt_GetFontOffsetForIndex(bytes, 0);
    if (font->_impl->data.empty() || offset < 0 || !stbtt_InitFont(&font->_impl->info, bytes, offset)) {
        Log::Error("Font: " + file + " is not a TrueType font");
        return nullptr;
    }
    return font;
}

void Font::RegisterLoader() {
    Resources::RegisterLoader<Font>([](const std::string& path) -> std::shared_ptr<Font> {
        auto file = Resources::Locate(path, ".ttf");
        return file.empty() ? nullptr : LoadFile(file.string());
    });
}

Font::Metrics Font::GetMetrics(int pixelSize) const {
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&_impl->info, &ascent, &descent, &lineGap);
    float scale = stbtt_ScaleForMappingEmToPixels(&_impl->info, static_cast<float>(pixelSize));
    // Descent is negative, so subtracting it adds the depth below the baseline. With 2048 units
    // per em at 16 pixels the scale is 1/128: ascent 1900, descent -500 and no gap give 2400 / 128
    // = 18.75, rounded to 19 so that baselines stay on whole pixels.
    return {static_cast<float>(ascent) * scale, static_cast<float>(descent) * scale,
            std::round(static_cast<float>(ascent - descent + lineGap) * scale)};
}

const Font::Glyph& Font::GetGlyph(char32_t codepoint, int pixelSize) {
    // Size in the upper 32 bits, codepoint in the lower: one letter at two sizes is two entries.
    // unordered_map does not move its elements, so returned references survive later insertions.
    uint64_t key = (static_cast<uint64_t>(pixelSize) << 32) | codepoint;
    auto it = _glyphs.find(key);
    if (it == _glyphs.end()) {
        it = _glyphs.emplace(key, Rasterise(codepoint, pixelSize)).first;
    }
    return it->second;
}

// The caller has checked that the glyph fits an empty page. At penX 490 a glyph 20 wide needs 511
// of the 512 texels and stays in the row; at 492 it would need 513 and starts a new one. Only the
// last page is filled.
void Font::Reserve(Atlas& atlas, int width, int height, int& x, int& y) {
    // Shelf packing: glyphs of one size are close in height, so rows waste little.
    if (atlas.penX + width + Padding > PageSize) {
        atlas.penX = 0;
        atlas.penY += atlas.rowHeight + Padding;
        atlas.rowHeight = 0;
    }
    if (atlas.pages.empty() || atlas.penY + height + Padding > PageSize) {
        // White everywhere, coverage in alpha: filtering at a glyph's edge then blends towards white, not
        // towards a dark fringe.
        std::vector<uint8_t> texels(static_cast<size_t>(PageSize) * PageSize * 4, 255);
        for (size_t i = 3; i < texels.size(); i += 4) {
            texels[i] = 0;
        }
        atlas.pages.push_back(std::make_shared<Texture>(PageSize, PageSize, std::move(texels)));
        atlas.penX = 0;
        atlas.penY = 0;
        atlas.rowHeight = 0;
    }
    x = atlas.penX + Padding;
    y = atlas.penY + Padding;
    atlas.penX += width + Padding;
    atlas.rowHeight = std::max(atlas.rowHeight, height);
}

Font::Glyph Font::Rasterise(char32_t codepoint, int pixelSize) {
    const stbtt_fontinfo& info = _impl->info;
    float scale = stbtt_ScaleForMappingEmToPixels(&info, static_cast<float>(pixelSize));
    int cp = static_cast<int>(codepoint);
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&info, cp, &advance, &bearing);
    Glyph glyph;
    glyph.Advance = static_cast<float>(advance) * scale;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetCodepointBitmapBox(&info, cp, scale, scale, &x0, &y0, &x1, &y1);
    int w = x1 - x0, h = y1 - y0;
    // A space has an empty box, and a glyph larger than a page with its padding cannot be packed.
    // Both keep their advance and a null Page, so the pen still moves on.
    if (w <= 0 || h <= 0 || w + 2 * Padding > PageSize || h + 2 * Padding > PageSize) {
        return glyph;
    }
    std::vector<unsigned char> coverage(static_cast<size_t>(w) * static_cast<size_t>(h));
    stbtt_MakeCodepointBitmap(&info, coverage.data(), w, h, w, scale, scale, cp);
    Atlas& atlas = _atlases[pixelSize];
    int px = 0, py = 0;
    Reserve(atlas, w, h, px, py);
    Texture& page = *atlas.pages.back();
    // The bitmap runs top row first, the texture bottom row first.
    for (int row = 0; row < h; ++row) {
        for (int col = 0; col < w; ++col) {
            float a = coverage[static_cast<size_t>(row * w + col)] / 255.0f;
            page.SetPixel(px + col, py + (h - 1 - row), {1, 1, 1, a});
        }
    }
    glyph.X0 = static_cast<float>(x0);
    glyph.X1 = static_cast<float>(x1);
    // stb's box has y down, so the ends swap along with the sign: y0 = -10 and y1 = 2 become Y0 =
    // -2 and Y1 = 10.
    glyph.Y0 = static_cast<float>(-y1);
    glyph.Y1 = static_cast<float>(-y0);
    glyph.Uv0 = {static_cast<float>(px) / PageSize, static_cast<float>(py) / PageSize};
    glyph.Uv1 = {static_cast<float>(px + w) / PageSize, static_cast<float>(py + h) / PageSize};
    glyph.Page = atlas.pages.back();
    return glyph;
}

void Font::LayOut(std::string_view text, int pixelSize,
                  const std::function<void(const Glyph&, Vec2 pen)>& place) {
    float lineHeight = GetMetrics(pixelSize).LineHeight;
    float scale = stbtt_ScaleForMappingEmToPixels(&_impl->info, static_cast<float>(pixelSize));
    Vec2 pen{0, 0};
    char32_t previous = 0;
    for (size_t i = 0; i < text.size();) {
        char32_t cp = NextCodepoint(text, i);
        if (cp == U'\n') {
            pen = {0, pen.y - lineHeight};
            previous = 0;
            continue;
        }
        if (previous) {
            pen.x += static_cast<float>(stbtt_GetCodepointKernAdvance(
                         &_impl->info, static_cast<int>(previous), static_cast<int>(cp))) *
                     scale;
        }
        const Glyph& glyph = GetGlyph(cp, pixelSize);
        // Only the position handed out is rounded; the pen keeps its fraction so errors do not add
        // up. With advances of 7.4 the third glyph is at 14.8 and lands on 15, where rounding each
        // step would give 14.
        place(glyph, {std::round(pen.x), pen.y});
        pen.x += glyph.Advance;
        previous = cp;
    }
}

Vec2 Font::Measure(std::string_view text, int pixelSize) {
    float width = 0, lineWidth = 0;
    // Lines are counted from the text because LayOut calls back for glyphs, not for line breaks:
    // "a\n" places one glyph but is two lines high.
    int lines = text.empty() ? 0 : 1;
    LayOut(text, pixelSize, [&](const Glyph& glyph, Vec2 pen) {
        lineWidth = pen.x + glyph.Advance;
        width = std::max(width, lineWidth);
    });
    for (char c : text) {
        lines += c == '\n' ? 1 : 0;
    }
    return {std::ceil(width), static_cast<float>(lines) * GetMetrics(pixelSize).LineHeight};
}

int Font::PageCount(int pixelSize) const {
    auto it = _atlases.find(pixelSize);
    return it == _atlases.end() ? 0 : static_cast<int>(it->second.pages.size());
}

char32_t NextCodepoint(std::string_view text, size_t& index) {
    constexpr char32_t Replacement = 0xFFFD;
    auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(index++);
    if (lead < 0x80) {
        return lead;
    }
    int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
    if (extra < 0 || lead >= 0xF8) {
        return Replacement;
    }
    // Keeps the 5, 4 or 3 payload bits of a lead byte with 1, 2 or 3 bytes to follow. C3 A9 gives
    // 3, then 3 << 6 | 0x29 = 0xE9.
    char32_t cp = lead & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        // The byte that does not fit is left unread, so the next call starts on it and a cut-off
        // sequence does not swallow the character after it.
        if (index >= text.size() || (byte(index) & 0xC0) != 0x80) {
            return Replacement;
        }
        cp = (cp << 6) | (byte(index++) & 0x3F);
    }
    return cp;
}

} // namespace engine
