// Missions 9 to 12: large pictures that fill most of the grid.

#include "Details.h"
#include "PictureDesigns.h"

namespace pictures {

void DrawTree(PixelSketch& s) {
    constexpr Rgb Bark{140, 86, 46}, Leaf{70, 180, 70}, Apple{236, 50, 56}, Grass{120, 206, 80};
    // The branch ends at (28, 40), inside the leaf circle around (22, 46), so the crown painted
    // next hides its tip.
    s.Paint(Polygon({{33, 6}, {47, 6}, {44, 34}, {36, 34}}) | Polygon({{36, 26}, {42, 30}, {28, 40}}),
            {Bark});
    s.Paint(Circle({40, 54}, 19) | Circle({22, 46}, 14) | Circle({58, 46}, 14) | Circle({28, 64}, 12) |
                Circle({52, 64}, 12) | Circle({40, 70}, 9) | Circle({12, 56}, 9) | Circle({68, 56}, 9),
            {Leaf});
    for (Vec2 at : {Vec2{28, 50}, Vec2{50, 58}, Vec2{40, 44}, Vec2{60, 44}, Vec2{34, 64}, Vec2{18, 42}}) {
        s.Paint(Circle(at, 3), {Apple, true, false});
        // The glint is shifted up and to the left by about 1.4, which with its radius of 0.8 stays
        // inside the apple's radius of 3.
        s.Paint(Circle(at + Vec2{-1, 1}, 0.8f), Flat(White));
    }
    // Painted last so that the grass, up to y 9, covers the foot of the trunk, which starts at y
    // 6.
    s.Paint(RoundBox({6, 1}, {74, 9}, 3), {Grass});
}

void DrawSun(PixelSketch& s) {
    constexpr Rgb Ray{255, 140, 30}, Disc{255, 214, 50};
    s.Paint(Star({40, 40}, 12, 40, 28), {Ray});
    // Slightly larger than the star's inner radius of 28, so the disc covers the notches and no
    // gap shows between the rays.
    s.Paint(Circle({40, 40}, 28.5f), {Disc});
    ShinyEye(s, {31, 45}, 3, 4.5f);
    ShinyEye(s, {49, 45}, 3, 4.5f);
    s.Paint(Ellipse({25, 36}, 4, 2.5f), Flat(Blush));
    s.Paint(Ellipse({55, 36}, 4, 2.5f), Flat(Blush));
    // The box ends at the ellipse's centre and keeps the lower half: an open mouth, flat on top.
    s.Paint(Ellipse({40, 34}, 8, 7) & Box({0, 0}, {80, 34}), {Rgb{190, 50, 60}, true, false});
    s.Paint(Ellipse({40, 27.5f}, 4, 2.2f), Flat(Blush));
}

void DrawCupcake(PixelSketch& s) {
    constexpr Rgb Wrapper{80, 170, 240}, Fold{150, 215, 255}, Cream{255, 170, 200}, Cherry{226, 30, 60},
        Stalk{110, 140, 50};
    s.Frame({40, 40}, 1.04f);
    // The stalk starts inside the cherry's circle, so painting the cherry later hides its lower
    // end.
    s.Paint(Segment({41, 70}, {46, 78}, 1.5f), {Stalk});
    s.Paint(Polygon({{16, 2}, {64, 2}, {70, 30}, {10, 30}}), {Wrapper});
    for (float x : {22.0f, 34.0f, 46.0f, 58.0f}) {
        // Folds tilt outwards with the wrapper's sides: x 58 leans by 3.6 and x 22 by -3.6, while
        // the sides themselves move by 6.
        float lean = (x - 40) * 0.2f;
        s.Paint(Polygon({{x - 2, 2}, {x + 2, 2}, {x + 2 + lean, 30}, {x - 2 + lean, 30}}),
                {Fold, false, true});
    }
    // The lowest layer reaches down to y 23 and so covers the wrapper's top edge at 30.
    s.Paint(Ellipse({40, 33}, 37, 10) | Ellipse({40, 45}, 30, 10) | Ellipse({40, 55}, 21, 9) |
                Circle({40, 62}, 8),
            {Cream});
    s.Paint(Circle({40, 67}, 6.5f), {Cherry});
    s.Paint(Circle({37.5f, 69}, 1.5f), Flat(White));
    constexpr Rgb Sprinkles[] = {
        {255, 230, 80}, {120, 220, 140}, {110, 180, 255}, {255, 255, 255}, {190, 120, 255}};
    const Vec2 spots[][2] = {{{20, 35}, {23, 37}}, {{30, 33}, {33, 31}}, {{44, 36}, {47, 34}},
                             {{56, 33}, {59, 35}}, {{25, 45}, {27, 48}}, {{36, 47}, {39, 45}},
                             {{50, 46}, {53, 48}}, {{33, 55}, {35, 57}}, {{45, 54}, {48, 56}},
                             {{40, 40}, {42, 41}}};
    int k = 0;
    for (const auto& spot : spots) {
        // The index wraps after five colours, so the sixth sprinkle is yellow again and the ten
        // spots use each colour twice.
        s.Paint(Segment(spot[0], spot[1], 1.3f), Flat(Sprinkles[k++ % 5]));
    }
}

void DrawGhost(PixelSketch& s) {
    constexpr Rgb Sheet{236, 236, 255}, Mouth{90, 50, 110}, Tongue{255, 120, 150};
    s.Frame({40, 42}, 1.17f);
    // The box is as wide as the circle, x 15 to 65, so the sides run straight down from the round
    // head.
    Shape body = Circle({40, 50}, 25) | Box({15, 16}, {65, 50});
    // Four circles along the body's lower edge make a scalloped hem. Their spacing of 12.5 is just
    // over one diameter, 12.4, so the bumps stay separate.
    for (float x : {21.0f, 33.5f, 46.5f, 59.0f}) {
        body = body | Circle({x, 16}, 6.2f);
    }
    // The arms come before the body, which covers their inner ends.
    s.Paint(Ellipse({12, 36}, 6, 4, 30) | Ellipse({68, 36}, 6, 4, -30), {Sheet});
    s.Paint(body, {Sheet});
    ShinyEye(s, {31, 50}, 4, 6);
    ShinyEye(s, {49, 50}, 4, 6);
    s.Paint(Ellipse({23, 41}, 4, 2.5f), Flat(Blush));
    s.Paint(Ellipse({57, 41}, 4, 2.5f), Flat(Blush));
    s.Paint(Ellipse({40, 36}, 6, 5), {Mouth, true, false});
    s.Paint(Ellipse({40, 33.5f}, 3.5f, 2.2f), Flat(Tongue));
}

} // namespace pictures
