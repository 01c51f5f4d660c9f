/*
 * Collects 2D shapes into shared vertex and index lists, cut into batches that each have one
 * texture and one clip state. A drawing call first has Use open or continue a batch, then adds
 * triangles, which count towards the last batch. Clip changes only take effect on what is drawn
 * after them. Clear empties the lists for a new round.
 */
#include "engine/render/DrawList2D.h"

#include "engine/render/Font.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
// Exact comparison is enough: a mismatch merely starts another batch.
bool SameRect(const DrawList2D::Rect& a, const DrawList2D::Rect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}
// The texture coordinate of a point of `rect`, for a sprite shown as `uv`.
Vec2 UvAt(const DrawList2D::Rect& rect, const DrawList2D::Rect& uv, Vec2 p) {
    // A rectangle with no width or height would divide by zero, so its points take the near edge
    // of uv.
    float u = rect.width != 0 ? (p.x - rect.x) / rect.width : 0;
    float v = rect.height != 0 ? (p.y - rect.y) / rect.height : 0;
    return {uv.x + u * uv.width, uv.y + v * uv.height};
}
} // namespace

// Looks only at the last batch, since joining an older one would change the drawing order:
// textures A, B, A make three batches.
void DrawList2D::Use(const std::shared_ptr<const Texture>& texture) {
    if (!_batches.empty()) {
        const Batch& last = _batches.back();
        if (last.Texture == texture && last.Clipped == _clipped &&
            (!_clipped || SameRect(last.Clip, _clip))) {
            return;
        }
    }
    // Starts at the current end of the index list with no indices; AddQuad and AddTriangle raise
    // the count as they append.
    _batches.push_back({texture, _clipped, _clip, static_cast<uint32_t>(_indices.size()), 0});
}

// Use must have run first, because the indices are credited to _batches.back(), which must exist.
void DrawList2D::AddQuad(Vec2 p0, Vec2 p1, Vec2 uv0, Vec2 uv1, Color color) {
    auto first = static_cast<uint32_t>(_vertices.size());
    _vertices.push_back({p0, uv0, color});
    _vertices.push_back({{p1.x, p0.y}, {uv1.x, uv0.y}, color});
    _vertices.push_back({p1, uv1, color});
    _vertices.push_back({{p0.x, p1.y}, {uv0.x, uv1.y}, color});
    // Two triangles share the diagonal from p0 to p1, so four vertices serve six indices.
    _indices.insert(_indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
    _batches.back().IndexCount += 6;
}

void DrawList2D::AddTriangle(const Vertex2D& a, const Vertex2D& b, const Vertex2D& c) {
    auto first = static_cast<uint32_t>(_vertices.size());
    _vertices.insert(_vertices.end(), {a, b, c});
    _indices.insert(_indices.end(), {first, first + 1, first + 2});
    _batches.back().IndexCount += 3;
}

void DrawList2D::DrawQuad(const Rect& rect, Color color, std::shared_ptr<const Texture> texture,
                          const Rect& uv) {
    Use(texture);
    AddQuad({rect.x, rect.y}, {rect.x + rect.width, rect.y + rect.height}, {uv.x, uv.y},
            {uv.x + uv.width, uv.y + uv.height}, color);
}

void DrawList2D::DrawSliced(const Rect& rect, Color color, std::shared_ptr<const Texture> texture,
                            Border border, float borderScale, const Rect& uv) {
    // Without a texture there are no borders to keep, and no size to divide them by.
    if (!texture) {
        DrawQuad(rect, color, nullptr, uv);
        return;
    }
    float texW = static_cast<float>(texture->Width()), texH = static_cast<float>(texture->Height());
    // Pixel widths of the edges on screen, shrunk together when the rectangle cannot hold them.
    float left = border.Left * borderScale, right = border.Right * borderScale;
    float bottom = border.Bottom * borderScale, top = border.Top * borderScale;
    // Edges of 60 and 20 in a width of 40 give k = 0.5, so they become 30 and 10 and the middle
    // column vanishes. The sum's own test keeps the division from zero.
    if (left + right > rect.width && left + right > 0) {
        float k = rect.width / (left + right);
        left *= k;
        right *= k;
    }
    if (bottom + top > rect.height && bottom + top > 0) {
        float k = rect.height / (bottom + top);
        bottom *= k;
        top *= k;
    }
    const float xs[4] = {rect.x, rect.x + left, rect.x + rect.width - right, rect.x + rect.width};
    const float ys[4] = {rect.y, rect.y + bottom, rect.y + rect.height - top, rect.y + rect.height};
    // Texture cuts use the unscaled border, in texels: 16 of a 64-wide texture is 0.25. A shrunk
    // edge therefore still shows its whole border, squeezed.
    const float us[4] = {uv.x, uv.x + border.Left / texW, uv.x + uv.width - border.Right / texW,
                         uv.x + uv.width};
    const float vs[4] = {uv.y, uv.y + border.Bottom / texH, uv.y + uv.height - border.Top / texH,
                         uv.y + uv.height};
    Use(texture);
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            // Skips cells with no area, such as the edges of a zero border or a middle squeezed
            // out.
            if (xs[col + 1] > xs[col] && ys[row + 1] > ys[row]) {
                AddQuad({xs[col], ys[row]}, {xs[col + 1], ys[row + 1]}, {us[col], vs[row]},
                        {us[col + 1], vs[row + 1]}, color);
            }
        }
    }
}

void DrawList2D::DrawFilled(const Rect& rect, Color color, std::shared_ptr<const Texture> texture, Fill fill,
                            const Rect& uv) {
    float amount = Clamp01(fill.Amount);
    // Returns before Use, so an empty fill opens no batch.
    if (amount <= 0) {
        return;
    }
    Use(texture);
    if (fill.Method == FillMethod::Radial360) {
        AddRadial(rect, color, uv, fill);
        return;
    }
    Rect part = rect;
    if (fill.Method == FillMethod::Horizontal) {
        // With x 10, width 200 and amount 0.25, the part is 50 wide and starts at 10, or at 160
        // when reversed.
        part.width = rect.width * amount;
        part.x = fill.Reverse ? rect.x + rect.width - part.width : rect.x;
    } else {
        part.height = rect.height * amount;
        part.y = fill.Reverse ? rect.y + rect.height - part.height : rect.y;
    }
    Vec2 p0{part.x, part.y}, p1{part.x + part.width, part.y + part.height};
    // Texture coordinates are measured against the full rectangle, so a partial fill reveals the
    // sprite instead of squeezing it.
    AddQuad(p0, p1, UvAt(rect, uv, p0), UvAt(rect, uv, p1), color);
}

void DrawList2D::AddRadial(const Rect& rect, Color color, const Rect& uv, Fill fill) {
    // A fan from the centre to the rectangle's edge, swept clockwise from straight up: the points are where
    // the sweep starts and ends and every corner in between.
    Vec2 centre{rect.x + rect.width / 2, rect.y + rect.height / 2};
    float hw = rect.width / 2, hh = rect.height / 2;
    auto edgePoint = [&](float angle) {
        // Angle in radians clockwise from up; scale the direction until it meets the rectangle.
        Vec2 d{std::sin(angle), std::cos(angle)};
        // A direction along one axis never meets the sides across the other; the huge value leaves
        // the choice to the other axis.
        float tx = d.x != 0 ? hw / std::fabs(d.x) : 1e30f;
        float ty = d.y != 0 ? hh / std::fabs(d.y) : 1e30f;
        float t = std::min(tx, ty);
        return Vec2{centre.x + d.x * t, centre.y + d.y * t};
    };
    // The angle from straight up to the upper right corner, 45 degrees in a square; the other
    // three mirror it.
    float cornerAngle = std::atan2(hw, hh);
    std::vector<float> angles{0};
    float sweep = 2 * Pi * Clamp01(fill.Amount);
    // Corners are listed in rising order, so the angles stay sorted. In a square, amount 0.5
    // sweeps 180 degrees and gives 0, 45, 135, 180: three triangles.
    for (float corner : {cornerAngle, Pi - cornerAngle, Pi + cornerAngle, 2 * Pi - cornerAngle}) {
        if (corner < sweep) {
            angles.push_back(corner);
        }
    }
    angles.push_back(sweep);
    auto vertex = [&](Vec2 p) { return Vertex2D{p, UvAt(rect, uv, p), color}; };
    // Reverse mirrors the angles, which also flips the triangles' winding, so face culling would
    // drop one of the two directions.
    auto place = [&](float angle) { return edgePoint(fill.Reverse ? -angle : angle); };
    for (size_t i = 0; i + 1 < angles.size(); ++i) {
        AddTriangle(vertex(centre), vertex(place(angles[i])), vertex(place(angles[i + 1])));
    }
}

// Lays the text out through the font and adds one quad per glyph, placed by the pen position the
// font reports.
void DrawList2D::DrawText(Font& font, std::string_view text, Vec2 origin, int pixelSize, Color color) {
    font.LayOut(text, pixelSize, [&](const Font::Glyph& glyph, Vec2 pen) {
        if (!glyph.Page) {
            return;
        }
        // Asked per glyph because neighbours may sit on different pages; a run on the same page
        // stays in one batch.
        Use(glyph.Page);
        // Rounds the origin to whole pixels, so text at a fractional position shifts as one piece
        // and its glyph spacing is unchanged.
        Vec2 base{std::round(origin.x) + pen.x, std::round(origin.y) + pen.y};
        AddQuad({base.x + glyph.X0, base.y + glyph.Y0}, {base.x + glyph.X1, base.y + glyph.Y1}, glyph.Uv0,
                glyph.Uv1, color);
    });
}

void DrawList2D::SetClip(const Rect& clip) {
    _clipped = true;
    _clip = clip;
}

void DrawList2D::ClearClip() {
    // The old rectangle stays in _clip, but Use ignores it while _clipped is false.
    _clipped = false;
}

// Drops the clip too, so one left set does not leak into the next round.
void DrawList2D::Clear() {
    _vertices.clear();
    _indices.clear();
    _batches.clear();
    _clipped = false;
}

} // namespace engine
