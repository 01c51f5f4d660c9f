#pragma once
// Base of everything a canvas draws: a colour, and whether pointer presses stop on it.

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

#include <vector>

namespace engine {

struct UiDrawItem;

class Graphic : public Behaviour {
public:
    // Where and how strongly the layout pass asks a graphic to draw.
    struct DrawContext {
        // Screen pixels from the lower-left corner.
        RectTransform::Rect ScreenRect;
        // Product of the canvas groups above, this node's included.
        float Alpha = 1;
        // Screen pixels per local unit of the node, canvas and node scales together.
        Vec2 PixelScale{1, 1};
    };

    engine::Color Color = engine::Color::White();
    // Whether a press on this graphic's rectangle lands here (and stops here) rather than going through.
    bool RaycastTarget = true;

    // Adds what this graphic shows to the frame's drawing list; nothing when it would be invisible.
    virtual void AppendDrawItems(const DrawContext& context, std::vector<UiDrawItem>& out) const = 0;
    void Read(FieldReader& reader) override;

protected:
    // Color with the groups' alpha applied.
    engine::Color FinalColor(const DrawContext& context) const;
};

} // namespace engine
