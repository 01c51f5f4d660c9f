#pragma once
// A TrueType font and its glyph atlases. Glyphs are rasterised on first use at the exact pixel size asked
// for, so text stays crisp at any window size; each size packs its glyphs into pages of white texels whose
// alpha is the glyph's coverage.

#include "engine/core/Math.h"
#include "engine/core/Texture.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class Font {
public:
    struct Glyph {
        // The glyph's box relative to the pen on the baseline, in pixels, y up.
        float X0 = 0, Y0 = 0, X1 = 0, Y1 = 0;
        // Its place on the atlas page (lower-left and upper-right).
        Vec2 Uv0, Uv1;
        float Advance = 0;
        // Null for glyphs with nothing to draw (a space).
        std::shared_ptr<const Texture> Page;
    };
    struct Metrics {
        // Above the baseline, below it (negative), and from one baseline to the next.
        float Ascent = 0, Descent = 0, LineHeight = 0;
    };

    // Reads a .ttf file; null when it is missing or not a font.
    static std::shared_ptr<Font> LoadFile(const std::string& file);
    // Makes Resources::Load<Font>("Fonts/DejaVuSans") read "Fonts/DejaVuSans.ttf".
    static void RegisterLoader();

    explicit Font(std::vector<unsigned char> data);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    Metrics GetMetrics(int pixelSize) const;
    const Glyph& GetGlyph(char32_t codepoint, int pixelSize);
    // Places every glyph of UTF-8 `text` with the pen starting at (0, 0) on the first baseline; a "\n" starts
    // the next line one line height lower. Pens are whole pixels, so glyphs land on the pixel grid.
    void LayOut(std::string_view text, int pixelSize,
                const std::function<void(const Glyph&, Vec2 pen)>& place);
    // Width of the widest line and height of all lines, in pixels.
    Vec2 Measure(std::string_view text, int pixelSize);
    // Atlas pages made so far for one size.
    int PageCount(int pixelSize) const;

private:
    struct Atlas {
        std::vector<std::shared_ptr<Texture>> pages;
        int penX = 0, penY = 0, rowHeight = 0;
    };
    Glyph Rasterise(char32_t codepoint, int pixelSize);
    void Reserve(Atlas& atlas, int width, int height, int& x, int& y);

    struct Impl;
    std::unique_ptr<Impl> _impl;
    std::unordered_map<uint64_t, Glyph> _glyphs;
    std::map<int, Atlas> _atlases;
};

// Reads one UTF-8 sequence at `index` and moves past it; a broken sequence reads as U+FFFD.
char32_t NextCodepoint(std::string_view text, size_t& index);

} // namespace engine
