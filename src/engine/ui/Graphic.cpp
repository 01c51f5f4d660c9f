/*
 * Loads a graphic's common fields and fades its colour by scaling alpha alone, leaving red, green
 * and blue untouched.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/FieldReader.h"

namespace engine {

void Graphic::Read(FieldReader& reader) {
    reader.Read("color", Color);
    reader.Read("raycastTarget", RaycastTarget);
}

Color Graphic::FinalColor(const DrawContext& context) const {
    engine::Color c = Color;
    c.a *= context.Alpha;
    return c;
}

} // namespace engine
