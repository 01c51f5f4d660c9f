// The three settings switches' icons, white on a 128-pixel square.

#include "Raster.h"
#include "SpriteArt.h"

namespace ui_art {
namespace {

// A speaker with two sound waves.
Shape Sound() {
    Shape speaker = Grown(Polygon({{16, 50}, {38, 50}, {64, 26}, {64, 102}, {38, 78}, {16, 78}}), 3);
    return Union({speaker, Arc({66, 64}, 22, 5.5f, -45, 45), Arc({66, 64}, 42, 5.5f, -50, 50)});
}

// Two beamed notes.
Shape Music() {
    return Union({Circle({37, 32}, 15), Circle({89, 42}, 15), Capsule({49, 34}, {49, 100}, 5),
                  Capsule({101, 44}, {101, 110}, 5), Capsule({49, 102}, {101, 112}, 8)});
}

// A phone between two zigzag lines.
Shape Vibrate() {
    Shape phone = Subtract(RoundBox({64, 64}, {25, 46}, 9), RoundBox({64, 68}, {17, 32}, 3));
    phone = Union(phone, Circle({64, 26}, 4));
    auto zigzag = [](float a, float b) {
        return Union({Capsule({a, 36}, {b, 50}, 3.5f), Capsule({b, 50}, {a, 64}, 3.5f),
                      Capsule({a, 64}, {b, 78}, 3.5f), Capsule({b, 78}, {a, 92}, 3.5f)});
    };
    return Union({phone, zigzag(26, 16), zigzag(102, 112)});
}

} // namespace

std::vector<SpriteArt> MakeSettingIcons() {
    std::vector<SpriteArt> out;
    out.push_back(WhiteIcon("Sound", Sound()));
    out.push_back(WhiteIcon("Music", Music()));
    out.push_back(WhiteIcon("Vibrate", Vibrate()));
    return out;
}

} // namespace ui_art
