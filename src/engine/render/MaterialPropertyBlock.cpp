/*
 * Stores colour overrides by property name, with the main colour in its own slot and other names
 * in a list searched from the front. GetColor and HasColor both go through Find.
 */
#include "engine/render/MaterialPropertyBlock.h"

#include "engine/render/Material.h"

namespace engine {

// The pointer aims into this block, so adding another property can invalidate it when the list
// grows.
const Color* MaterialPropertyBlock::Find(std::string_view property) const {
    if (property == Material::ColorProperty) {
        return MainColor();
    }
    for (const auto& [name, color] : _colors) {
        if (name == property) {
            return &color;
        }
    }
    return nullptr;
}

void MaterialPropertyBlock::SetColor(std::string_view property, Color color) {
    if (property == Material::ColorProperty) {
        _hasMainColor = true;
        _mainColor = color;
        return;
    }
    // Overwriting a match keeps names unique, so Find's first hit is the current value.
    for (auto& [name, existing] : _colors) {
        if (name == property) {
            existing = color;
            return;
        }
    }
    _colors.emplace_back(std::string(property), color);
}

Color MaterialPropertyBlock::GetColor(std::string_view property) const {
    const Color* c = Find(property);
    // Transparent black may also be a stored value; HasColor tells the two cases apart.
    return c ? *c : Color(0, 0, 0, 0);
}

bool MaterialPropertyBlock::HasColor(std::string_view property) const {
    return Find(property) != nullptr;
}

} // namespace engine
