#pragma once
// A line (or lines) of text in its rectangle.

#include "engine/ui/Graphic.h"
#include "engine/ui/TextAnchor.h"

#include <string>

namespace engine {

class Text : public Graphic {
public:
    // Labels let presses through unless a template asks otherwise: a caption on a button must not hide the
    // button, and one floating over the play area must not swallow the joystick's press.
    Text() { RaycastTarget = false; }

    // UTF-8; "\n" starts a new line.
    std::string Content;
    // In canvas units.
    int FontSize = 36;
    TextAnchor Alignment = TextAnchor::UpperLeft;
    // Resource path of a font; empty uses the renderer's default font.
    std::string Font;

    void AppendDrawItems(const DrawContext& context, std::vector<UiDrawItem>& out) const override;
    void Read(FieldReader& reader) override;
};

} // namespace engine
