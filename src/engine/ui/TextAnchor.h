#pragma once
// Where a text sits in its rectangle: nine anchors, named as in the templates ("MiddleCenter").

#include "engine/core/Math.h"

#include <optional>
#include <string_view>

namespace engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// The anchor's point as a fraction of the rectangle, from its lower-left corner: (0, 1) for UpperLeft.
Vec2 AnchorPoint(TextAnchor anchor);
// "UpperLeft" ... "LowerRight"; empty for any other name.
std::optional<TextAnchor> ParseTextAnchor(std::string_view name);

} // namespace engine
