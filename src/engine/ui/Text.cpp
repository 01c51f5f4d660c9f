/*
 * Turns a text component into one drawing item sized in screen pixels, and reads its fields from
 * templates.
 */
#include "engine/ui/Text.h"

#include "engine/core/FieldReader.h"
#include "engine/core/Log.h"
#include "engine/ui/UiDrawItem.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Text::AppendDrawItems(const DrawContext& context, std::vector<UiDrawItem>& out) const {
    UiDrawItem item;
    item.Kind = UiDrawKind::Text;
    item.ScreenRect = context.ScreenRect;
    item.Color = FinalColor(context);
    // FontSize is tested before scaling, because the minimum of one pixel below would otherwise
    // make a zero or negative size visible.
    if (Content.empty() || item.Color.a <= 0 || FontSize <= 0) {
        return;
    }
    // The size follows the vertical scale alone: 36 units at a PixelScale.y of 1.5 become 54
    // pixels.
    item.Content = Content;
    // Whole pixels, at least one, so glyphs are rasterised at the size they are shown.
    item.FontSize =
        std::max(1, static_cast<int>(std::lround(static_cast<float>(FontSize) * context.PixelScale.y)));
    item.Alignment = Alignment;
    item.Font = Font;
    out.push_back(std::move(item));
}

void Text::Read(FieldReader& reader) {
    Graphic::Read(reader);
    reader.Read("text", Content);
    reader.Read("fontSize", FontSize);
    reader.Read("font", Font);
    if (reader.Has("alignment")) {
        std::string name;
        reader.Read("alignment", name);
        // An unknown name is logged and leaves the alignment as it was.
        if (auto anchor = ParseTextAnchor(name)) {
            Alignment = *anchor;
        } else {
            Log::Warning(reader.Context().Source() + ": field alignment: unknown value \"" + name + "\"");
        }
    }
}

} // namespace engine
