/*
 * Draws the UI system's items onto the renderer's overlay. ConnectUiToRenderer installs one
 * presenter callback, which passes the viewport size back to the UI and then sends each item to
 * DrawText or DrawQuad by its kind. The helpers hold no state of their own; the only state they
 * touch is the draw list's clip, which is cleared again after use.
 */
#include "game/platform/UiPresenter.h"

#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/Font.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UiSystem.h"

namespace game {

namespace {

constexpr const char* DefaultFont = "Fonts/DejaVuSans";

engine::DrawList2D::Fill FillOf(const engine::UiDrawItem& item) {
    engine::DrawList2D::Fill fill;
    // Any method other than Vertical is drawn as Horizontal.
    fill.Method = item.FillMethod == engine::ImageFillMethod::Vertical
                      ? engine::DrawList2D::FillMethod::Vertical
                      : engine::DrawList2D::FillMethod::Horizontal;
    fill.Amount = item.FillAmount;
    fill.Reverse = item.FillReverse;
    return fill;
}

void DrawQuad(engine::DrawList2D& out, const engine::UiDrawItem& item) {
    // Sliced is tested first because an item can be both sliced and filled, and the plain fill
    // path has no borders.
    if (item.Sliced) {
        engine::DrawList2D::Border border{item.Border.Left, item.Border.Bottom, item.Border.Right,
                                          item.Border.Top};
        if (item.Filled) {
            // The full sliced shape is drawn and cut off at FillRect, so its corners keep their
            // size at any fill amount. Without ClearClip afterwards, later items would be cut by
            // the same rectangle.
            out.SetClip(item.FillRect);
        }
        out.DrawSliced(item.ScreenRect, item.Color, item.Texture, border, item.BorderScale, item.Uv);
        if (item.Filled) {
            out.ClearClip();
        }
    } else if (item.Filled) {
        out.DrawFilled(item.ScreenRect, item.Color, item.Texture, FillOf(item), item.Uv);
    } else {
        out.DrawQuad(item.ScreenRect, item.Color, item.Texture, item.Uv);
    }
}

// Column 0, 1, 2 and row 0, 1, 2 (top to bottom) of a text anchor.
void AnchorCell(engine::TextAnchor anchor, int& column, int& row) {
    // Anchors run row by row from the top left: index 5 gives column 2 and row 1, the middle
    // right.
    int index = static_cast<int>(anchor);
    column = index % 3;
    row = index / 3;
}

void DrawText(engine::DrawList2D& out, const engine::UiDrawItem& item) {
    auto font = engine::Resources::Load<engine::Font>(item.Font.empty() ? DefaultFont : item.Font);
    // A font that cannot be loaded, empty text or a size of zero or less draws nothing.
    if (!font || item.Content.empty() || item.FontSize <= 0) {
        return;
    }
    engine::Vec2 size = font->Measure(item.Content, item.FontSize);
    engine::Font::Metrics metrics = font->GetMetrics(item.FontSize);
    int column = 0, row = 0;
    AnchorCell(item.Alignment, column, row);
    const auto& r = item.ScreenRect;
    // Spreads the free width by column: with x 10, width 100 and text 40 wide, columns 0, 1 and 2
    // start at 10, 40 and 70. Text wider than its rectangle makes the free width negative and
    // sticks out on the side away from the anchor.
    float x = r.x + (r.width - size.x) * static_cast<float>(column) * 0.5f;
    // Y grows upwards, so row 0 starts at the rectangle's upper edge and lower rows subtract: with
    // y 0, height 50 and text 20 high, the tops are 50, 35 and 20.
    float top = r.y + r.height - (r.height - size.y) * static_cast<float>(row) * 0.5f;
    // DrawText is given the baseline, which lies one ascent below the top of the text.
    out.DrawText(*font, item.Content, {x, top - metrics.Ascent}, item.FontSize, item.Color);
}

} // namespace

void ConnectUiToRenderer(engine::World& world) {
    engine::RenderSystem& render = world.System<engine::RenderSystem>();
    engine::UiSystem& ui = world.System<engine::UiSystem>();
    // Holds references to both systems, so they must live as long as the presenter is installed.
    ui.SetPresenter([&render, &ui](const std::vector<engine::UiDrawItem>& items) {
        // Sent on every presentation, so a resized window reaches the UI without a separate event.
        ui.SetScreenSize(
            {static_cast<float>(render.ViewportWidth()), static_cast<float>(render.ViewportHeight())});
        engine::DrawList2D& out = render.Overlay();
        // Drawn in list order, so where items overlap the later one is added on top.
        for (const engine::UiDrawItem& item : items) {
            if (item.Kind == engine::UiDrawKind::Text) {
                DrawText(out, item);
            } else {
                DrawQuad(out, item);
            }
        }
    });
}

} // namespace game
