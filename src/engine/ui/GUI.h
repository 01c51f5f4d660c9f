#pragma once
// The immediate-mode pass: behaviours call GUI::Label from OnGUI each frame they want a label shown. Labels
// live for one frame, are drawn over every canvas, and are kept for tests to read until the next frame's
// pass.

#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/ui/TextAnchor.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct GUIStyle {
    // Screen pixels.
    int FontSize = 14;
    engine::Color Color = engine::Color::White();
    TextAnchor Alignment = TextAnchor::UpperLeft;
};

// A label as it was asked for, with its final colour.
struct GUILabel {
    // Screen pixels from the TOP-left corner (x, y, width, height), as GUI::Label takes it.
    RectTransform::Rect Rect;
    std::string Text;
    int FontSize = 14;
    engine::Color Color = engine::Color::White();
    TextAnchor Alignment = TextAnchor::UpperLeft;
};

class GUI {
public:
    using Rect = RectTransform::Rect;

    // `rect` in screen pixels from the top-left corner; the text is drawn in the style's colour tinted by the
    // content colour.
    static void Label(const Rect& rect, std::string_view text, const GUIStyle& style = {});
    // The content colour of later labels in this frame's pass; every pass starts with white.
    static void SetColor(Color color);
    static Color GetColor();
    // The labels of the current world's last pass, in call order.
    static const std::vector<GUILabel>& FrameLabels();
};

} // namespace engine
