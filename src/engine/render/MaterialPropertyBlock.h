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
    // The colour under "_Color", the one renderers draw with; null when none is set.
    const Color* MainColor() const { return _hasMainColor ? &_mainColor : nullptr; }
    bool IsEmpty() const { return !_hasMainColor && _colors.empty(); }
    void Clear() {
        _hasMainColor = false;
        _colors.clear();
    }

private:
    const Color* Find(std::string_view property) const;
    // "_Color" has a slot of its own: a picture's thousands of cubes copy a block that holds only it, and
    // such a copy moves no strings.
    bool _hasMainColor = false;
    Color _mainColor;
    // Other properties: one or two at most; a flat list beats a map at that size.
    std::vector<std::pair<std::string, Color>> _colors;
};

} // namespace engine
