/*
 * Passes immediate-mode labels and the content colour to the current world's UiSystem, which holds
 * both.
 */
#include "engine/ui/GUI.h"

#include "engine/core/World.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {
UiSystem& CurrentUi() {
    return World::Current().System<UiSystem>();
}
} // namespace

void GUI::Label(const Rect& rect, std::string_view text, const GUIStyle& style) {
    UiSystem& ui = CurrentUi();
    Color tint = ui.GuiColor();
    // The tint multiplies each channel, alpha included: a style alpha of 0.5 under a tint alpha of
    // 0.5 gives 0.25.
    Color c{style.Color.r * tint.r, style.Color.g * tint.g, style.Color.b * tint.b, style.Color.a * tint.a};
    ui.AddLabel({rect, std::string(text), style.FontSize, c, style.Alignment});
}

void GUI::SetColor(Color color) {
    CurrentUi().SetGuiColor(color);
}

Color GUI::GetColor() {
    return CurrentUi().GuiColor();
}

const std::vector<GUILabel>& GUI::FrameLabels() {
    return CurrentUi().Labels();
}

} // namespace engine
