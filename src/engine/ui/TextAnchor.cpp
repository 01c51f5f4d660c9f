/*
 * Converts anchors to names and points by their index in a three-by-three grid, row by row from
 * the top.
 */
#include "engine/ui/TextAnchor.h"

#include <array>

namespace engine {
namespace {
// The order must match the values of TextAnchor, since ParseTextAnchor casts the index.
constexpr std::array<std::string_view, 9> Names{"UpperLeft",  "UpperCenter",  "UpperRight",
                                                "MiddleLeft", "MiddleCenter", "MiddleRight",
                                                "LowerLeft",  "LowerCenter",  "LowerRight"};
} // namespace

Vec2 AnchorPoint(TextAnchor anchor) {
    int index = static_cast<int>(anchor);
    // MiddleRight, index 5, is column 2 and row 1, giving (1, 0.5).
    return {static_cast<float>(index % 3) * 0.5f, 1 - static_cast<float>(index / 3) * 0.5f};
}

std::optional<TextAnchor> ParseTextAnchor(std::string_view name) {
    for (size_t i = 0; i < Names.size(); ++i) {
        if (Names[i] == name) {
            return static_cast<TextAnchor>(i);
        }
    }
    return std::nullopt;
}

} // namespace engine
