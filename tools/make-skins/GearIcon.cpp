/*
 * Paints a front view of a saw gear by stacking fills from back to front. PaintGearIcon settles
 * scale, centre and line width in a Layout, which the painters share. The gear body goes down
 * first, then the holes, spokes and hub on its face, then the axle, and last a highlight if the
 * icon is detailed. Piece positions arrive in model units and become pixel shapes through
 * PieceSdf. Later fills hide earlier ones, so the order of the calls matters.
 */
#include "GearIcon.h"

#include "Canvas.h"
#include "GearGeometry.h"
#include "Noise.h"

#include <algorithm>
#include <cmath>

namespace skins {
namespace {

// Light comes from the upper left, as on the mission pictures.
constexpr Vec2 Light{-0.7071f, 0.7071f};

float Dot(Vec2 a, Vec2 b) {
    return a.x * b.x + a.y * b.y;
}

// Positive amounts lighten towards white, negative ones darken towards black.
Color Tint(Color c, float amount) {
    Color target = amount > 0 ? Color{1, 1, 1, c.a} : Color{0, 0, 0, c.a};
    // Amounts beyond 1 stop at pure white or black.
    float t = std::min(std::abs(amount), 1.0f);
    return {c.r + (target.r - c.r) * t, c.g + (target.g - c.g) * t, c.b + (target.b - c.b) * t, c.a};
}

Color WithAlpha(Color c, float a) {
    return {c.r, c.g, c.b, a};
}

// Outline also sets the bevel widths, so changing it alters the shading as well as the lines.
struct Layout {
    Vec2 Centre;
    float Scale;   // pixels per model unit
    float Outline; // pixels
    bool Detailed;
};

Vec2 ToPixels(const Layout& l, Vec2 model) {
    return l.Centre + model * l.Scale;
}

Sdf PieceSdf(const Layout& l, const Piece& piece) {
    Vec2 at = ToPixels(l, piece.Centre);
    return piece.Round ? CircleSdf(at, piece.Size.x * 0.5f * l.Scale)
                       : BoxSdf(at, piece.Size * l.Scale, piece.Degrees);
}

// A part that stands out of the face: brighter towards the light, with a lit and a shaded bevel.
Brush Raised(Color base, const Layout& l, float bevel, float edgeSign = 1) {
    auto colour = [=](Vec2 p, float d, Vec2 n) {
        // Dividing by the scale makes the gradient independent of icon size: a point one model
        // unit from the centre straight towards the light is lightened by 0.18, the opposite one
        // darkened by as much.
        Color c = Tint(base, 0.18f * Dot(p - l.Centre, Light) / l.Scale);
        if (d > -bevel) {
            // The last factor is 1 on the edge, 0.5 halfway in and 0 at the bevel's inner limit,
            // so the bevel runs into the face without a step. The bevel must be above zero.
            c = Tint(c, edgeSign * 0.4f * Dot(n, Light) * (1 + d / bevel));
        }
        return c;
    };
    // The same width goes to the canvas, which supplies normals only that far inside the edge.
    return {colour, bevel};
}

// A recess: lit on the far side, shaded on the near one.
Brush Sunken(Color base, const Layout& l, float bevel) {
    return Raised(Tint(base, -0.25f), l, bevel, -1);
}

Brush BodyBrush(const SkinStyle& style, const Layout& l) {
    Brush raised = Raised(style.Gear, l, l.Outline * 2);
    if (!style.Brushed) {
        return raised;
    }
    float strength = l.Detailed ? 0.12f : 0.06f;
    auto colour = [=](Vec2 p, float d, Vec2 n) {
        // Brushed in circles, as a turned part would be.
        float r = (p - l.Centre).Length() / l.Scale * 60;
        float grain =
            TiledNoise(r, 0.5f, 1 << 16, 1, 7) * 0.6f + TiledNoise(r * 3, 0.5f, 1 << 16, 1, 8) * 0.4f;
        // A grain of 0.5 leaves the colour as it is; 1 lightens it by the full strength and 0
        // darkens it by as much.
        return Tint(raised.Colour(p, d, n), (grain - 0.5f) * strength * 2);
    };
    // Passes the bevel on, because the wrapped brush still needs normals near the edge.
    return {colour, raised.Bevel};
}

// The gear disc and its teeth. Only the teeth next to a point's angle can be the nearest, so the rest are
// not looked at: the silhouette is painted over most of the icon, several times.
Sdf Silhouette(const SkinStyle& style, const Layout& l) {
    Sdf body = CircleSdf(l.Centre, BodyRadius * l.Scale);
    std::vector<std::vector<Sdf>> teeth;
    for (int k = 0; k < style.Teeth; ++k) {
        teeth.emplace_back();
        for (const Piece& piece : ToothPieces(style, k)) {
            teeth.back().push_back(PieceSdf(l, piece));
        }
    }
    // Leaves a margin beyond the tip radius of 1, since the outer corners of a flat tooth stand
    // slightly outside it. Fill does not look past these bounds.
    float reach = l.Scale * 1.1f;
    auto distance = [body, teeth, centre = l.Centre](Vec2 p) {
        float d = body.Distance(p);
        int count = static_cast<int>(teeth.size());
        float turns = std::atan2(p.y - centre.y, p.x - centre.x) / (2 * engine::Pi);
        // Relies on tooth k standing near k / count of a turn, anticlockwise from the right; a
        // different spacing in ToothAngle would break the shortcut.
        int nearest = static_cast<int>(std::lround(turns * static_cast<float>(count)));
        for (int k = nearest - 1; k <= nearest + 1; ++k) {
            // The remainder keeps the sign of k, hence the second step. With 8 teeth, a point
            // straight down gives nearest -2, and -3 to -1 become teeth 5 to 7.
            for (const Sdf& piece : teeth[static_cast<size_t>((k % count + count) % count)]) {
                d = std::min(d, piece.Distance(p));
            }
        }
        return d;
    };
    return {distance, l.Centre - Vec2{reach, reach}, l.Centre + Vec2{reach, reach}};
}

void PaintGlow(Canvas& canvas, const SkinStyle& style, const Sdf& shape, float reach) {
    if (style.RodGlows) {
        // Growing by half the reach and fading over all of it starts the fade at the shape's own
        // edge. The shape is painted afterwards and covers the inner part.
        canvas.Fill(Grow(shape, reach * 0.5f), WithAlpha(style.Rod, 0.45f), reach);
    }
}

void PaintGear(Canvas& canvas, const SkinStyle& style, const Layout& l, Color outline) {
    Sdf silhouette = Silhouette(style, l);
    if (l.Detailed) {
        // Right and down, away from the light; y points up, so down is negative.
        Vec2 drop{0.035f * l.Scale, -0.06f * l.Scale};
        canvas.Fill(Moved(Grow(silhouette, l.Outline), drop), Color{0.05f, 0.03f, 0.08f, 0.35f},
                    0.06f * l.Scale);
    }
    PaintGlow(canvas, style, silhouette, 0.08f * l.Scale);
    // One grown silhouette serves as the outline for disc and teeth together, so no dark line
    // separates them. The fills that follow leave only its margin visible.
    canvas.Fill(Grow(silhouette, l.Outline), outline);
    for (int k = 0; k < style.Teeth; ++k) {
        for (const Piece& piece : ToothPieces(style, k)) {
            canvas.Fill(PieceSdf(l, piece), Raised(style.Gear, l, l.Outline * 1.5f));
        }
    }
    // Painted after the teeth so that it covers their roots and the bevels there.
    canvas.Fill(CircleSdf(l.Centre, BodyRadius * l.Scale), BodyBrush(style, l));
    if (l.Detailed) {
        float groove = 0.66f * l.Scale;
        // The light ring sits half an outline to the lower right and the dark one goes over it,
        // leaving a thin lit edge that makes the groove look cut in.
        canvas.Fill(RingSdf(l.Centre + Vec2{0.5f, -0.5f} * l.Outline, groove, l.Outline * 0.5f),
                    WithAlpha(Tint(style.Gear, 0.5f), 0.8f));
        canvas.Fill(RingSdf(l.Centre, groove, l.Outline * 0.5f), WithAlpha(Tint(style.Gear, -0.45f), 0.9f));
    }
}

// Finishes each piece with glow, outline and fill before starting the next, so a spoke that meets
// a hole lies over it and the hub lies over both.
void PaintFace(Canvas& canvas, const SkinStyle& style, const Layout& l, Color outline) {
    for (const Piece& hole : HolePieces(style)) {
        Sdf shape = PieceSdf(l, hole);
        PaintGlow(canvas, style, shape, 0.06f * l.Scale);
        canvas.Fill(Grow(shape, l.Outline * 0.8f), outline);
        canvas.Fill(shape, Sunken(style.Rod, l, l.Outline * 1.5f));
    }
    for (const Piece& spoke : SpokePieces(style)) {
        Sdf shape = PieceSdf(l, spoke);
        PaintGlow(canvas, style, shape, 0.06f * l.Scale);
        canvas.Fill(Grow(shape, l.Outline * 0.8f), outline);
        canvas.Fill(shape, Raised(style.Rod, l, l.Outline));
    }
    Sdf hub = CircleSdf(l.Centre, HubRadius * l.Scale);
    PaintGlow(canvas, style, hub, 0.08f * l.Scale);
    canvas.Fill(Grow(hub, l.Outline), outline);
    canvas.Fill(hub, Raised(style.Rod, l, l.Outline * 2));
}

void PaintHub(Canvas& canvas, const SkinStyle& style, const Layout& l, Color outline) {
    if (l.Detailed) {
        for (int k = 0; k < 6; ++k) {
            // Six bolts 60 degrees apart, the first at 30 degrees.
            float a = engine::Pi / 6 + static_cast<float>(k) * engine::Pi / 3;
            Sdf bolt = CircleSdf(ToPixels(l, Vec2{std::cos(a), std::sin(a)} * 0.165f), 0.032f * l.Scale);
            canvas.Fill(Grow(bolt, l.Outline * 0.5f), WithAlpha(outline, 0.8f));
            canvas.Fill(bolt, Raised(Tint(style.Gear, 0.15f), l, l.Outline));
        }
    }
    Sdf axle = CircleSdf(l.Centre, AxleRadius * l.Scale);
    canvas.Fill(Grow(axle, l.Outline * 0.7f), outline);
    canvas.Fill(axle, Raised(Tint(style.Rod, -0.35f), l, l.Outline * 1.5f));
    // A small bright spot, set off centre towards the light.
    canvas.Fill(CircleSdf(ToPixels(l, {-0.03f, 0.03f}), 0.025f * l.Scale),
                WithAlpha(Tint(style.Rod, 0.7f), 0.9f));
}

void PaintGlint(Canvas& canvas, const Layout& l) {
    Vec2 at = ToPixels(l, {-0.5f, 0.5f});
    float length = 0.26f * l.Scale, width = 0.035f * l.Scale;
    Sdf glint = Union(BoxSdf(at, {length, width}, 0), BoxSdf(at, {width, length}, 0));
    canvas.Fill(glint, Color{1, 1, 0.95f, 0.9f}, width * 0.6f);
    canvas.Fill(CircleSdf(at, width * 1.2f), Color{1, 1, 1, 0.95f}, width * 0.5f);
}

} // namespace

engine::Texture PaintGearIcon(const SkinStyle& style, int size, bool detailed) {
    Canvas canvas(size);
    float s = static_cast<float>(size);
    // The outline is size / 90 but at least 2 pixels, so sizes up to 180 share the minimum: 64
    // gives 2, 256 about 2.8. A scale of 0.43 leaves 7 percent of the size beyond the tooth tips
    // for outline and glow.
    Layout l{{s * 0.5f, s * 0.5f}, s * 0.43f, std::max(2.0f, s / 90), detailed};
    if (detailed) {
        // Leaves room for the drop shadow at the lower right.
        l.Centre = l.Centre + Vec2{-0.015f, 0.015f} * s;
        l.Scale = s * 0.41f;
    }
    Color outline = Tint(style.Gear, -0.78f);
    PaintGear(canvas, style, l, outline);
    PaintFace(canvas, style, l, outline);
    PaintHub(canvas, style, l, outline);
    if (detailed) {
        PaintGlint(canvas, l);
    }
    return canvas.ToTexture();
}

} // namespace skins
