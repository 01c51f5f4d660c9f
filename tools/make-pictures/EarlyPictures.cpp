// Missions 1 to 4: bold, simple subjects that are easy to read as cubes.

#include "Details.h"
#include "PictureDesigns.h"

namespace pictures {

void DrawHeart(PixelSketch& s) {
    constexpr Rgb Red{230, 38, 70}, Pink{255, 150, 178};
    // The lower sides run along the tangents from the tip to the two lobes, so the outline has no kink.
    s.Paint(Circle({28, 47}, 15) | Circle({52, 47}, 15) |
                Polygon({{17.4f, 36.3f}, {40, 14}, {62.6f, 36.3f}, {52, 47}, {40, 44}, {28, 47}}),
            {Red});
    // The highlights come after the body because later paint covers earlier paint.
    s.Paint(Ellipse({23, 52}, 3.2f, 5.5f, -35), Flat(Pink));
    s.Paint(Circle({29, 57.5f}, 1.8f), Flat(White));
}

void DrawStar(PixelSketch& s) {
    constexpr Rgb Yellow{255, 206, 40}, Gold{255, 160, 20};
    s.Frame({40, 40}, 1.12f);
    Shape star = Star({40, 38}, 5, 35, 15);
    s.Paint(star, {Yellow});
    // Subtracting a smaller star leaves only a rim, 5 wide at the points (35 - 30) and 2.5 at the
    // notches (15 - 12.5), measured along the radius.
    s.Paint(star - Star({40, 38}, 5, 30, 12.5f), {Gold, false, true});
    ShinyEye(s, {33, 42}, 3, 3);
    ShinyEye(s, {47, 42}, 3, 3);
    s.Paint(Ellipse({28.5f, 35}, 3, 2), Flat(Blush));
    s.Paint(Ellipse({51.5f, 35}, 3, 2), Flat(Blush));
    // The box ends at y 36.5, below the ring's centre at 38, so only the lower arc is left, as a
    // smile. Y grows upwards.
    s.Paint(Ring({40, 38}, 4, 5.4f) & Box({30, 20}, {50, 36.5f}), Flat(Dark));
    Sparkle(s, {10, 72}, 7);
    Sparkle(s, {71, 9}, 6);
}

void DrawRocket(PixelSketch& s) {
    constexpr Rgb Hull{236, 238, 248}, Red{230, 50, 60}, Steel{150, 150, 168}, Rim{160, 166, 190},
        Glass{90, 180, 255}, Flame{255, 140, 30}, Core{255, 230, 90};
    s.Frame({40, 37}, 1.12f);
    // Flame and fins are painted before the hull, so the hull covers them where they overlap.
    s.Paint(Polygon({{30, 16}, {50, 16}, {40, -2}}), {Flame});
    s.Paint(Polygon({{34, 16}, {46, 16}, {40, 5}}), Flat(Core));
    s.Paint(Polygon({{28, 36}, {14, 12}, {28, 18}}), {Red});
    s.Paint(Polygon({{52, 36}, {66, 12}, {52, 18}}), {Red});
    // The ellipse alone would reach down to y 12; the box cuts it flat at 16, where the flame
    // begins.
    Shape hull = Ellipse({40, 42}, 14, 30) & Box({0, 16}, {80, 80});
    s.Paint(hull, {Hull});
    // Each band is intersected with the hull, so its ends follow the curved outline. This one has
    // no upper limit inside the hull and colours the whole nose, from y 58 to 72.
    s.Paint(hull & Box({0, 58}, {80, 80}), {Red});
    s.Paint(hull & Box({0, 26}, {80, 29}), {Red});
    s.Paint(hull & Box({0, 16}, {80, 21}), {Steel});
    s.Paint(Circle({40, 44}, 7.5f), {Rim});
    s.Paint(Circle({40, 44}, 5.5f), {Glass, false, true});
    s.Paint(Circle({38, 46}, 1.5f), Flat(White));
    Sparkle(s, {12, 64}, 6);
    Sparkle(s, {68, 56}, 5);
    Sparkle(s, {62, 69}, 4);
}

void DrawFish(PixelSketch& s) {
    constexpr Rgb Orange{255, 130, 30}, Bubble{150, 215, 255};
    s.Frame({42, 42}, 1.14f);
    Shape body = Ellipse({38, 40}, 26, 17);
    // Fins and tail go under the body, which hides their roots: the tail starts at x 58 while the
    // body reaches 64.
    s.Paint(Ellipse({42, 56}, 13, 6, 10), {Orange});
    s.Paint(Ellipse({44, 24}, 9, 5, -15), {Orange});
    s.Paint(Polygon({{58, 40}, {74, 56}, {69, 40}, {74, 24}}), {Orange});
    s.Paint(body, {Orange});
    // These ellipses are taller than the body (30 against 17), so cutting them to it gives
    // full-height stripes with slightly bowed sides.
    s.Paint(body & Ellipse({24, 40}, 4, 30), {White});
    s.Paint(body & Ellipse({44, 40}, 4.5f, 30), {White});
    s.Paint(Polygon({{63, 40}, {68, 45}, {68, 35}}), {White});
    s.Paint(Circle({17, 45}, 4.2f), {White, true, false, true});
    // The pupil must follow the white circle beneath it, or it would be covered.
    ShinyEye(s, {16.5f, 45}, 2.6f, 2.6f);
    s.Paint(Segment({13, 35}, {17, 33.5f}, 1.2f), Flat(Dark));
    s.Paint(Ring({16, 65}, 1.6f, 3.4f), Glow(Bubble));
    s.Paint(Ring({10.5f, 58}, 1.0f, 2.4f), Glow(Bubble));
    s.Paint(Ring({18, 72}, 1.4f, 3), Glow(Bubble));
}

} // namespace pictures
