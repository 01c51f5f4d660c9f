#pragma once
// Per-object overrides of material properties. A renderer copies a block's values when it is set, so one
// block can be reused to give thousands of cubes their own colours while they still share one material.

#include "engine/core/Math.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class MaterialPropertyBlock {
public:
    void SetColor(std::string_view property, Color color);
    // The colour set under `property`, or transparent black when there is none.
    Color GetColor(std::string_view property) const;
    bool HasColor(std::string_view property) const;
    bool IsEmpty() const { return _colors.empty(); }
    void Clear() { _colors.clear(); }

private:
    const Color* Find(std::string_view property) const;
    // Blocks hold one or two values; a flat list beats a map at that size.
    std::vector<std::pair<std::string, Color>> _colors;
};

} // namespace engine
