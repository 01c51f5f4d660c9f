#include "game/ui/ShowFPS.h"

#include "engine/core/FieldReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GUI.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace game {

namespace {
float RealTime() {
    return static_cast<float>(engine::Time::RealtimeSinceStartup());
}
} // namespace

void ShowFPS::Read(engine::FieldReader& reader) {
    reader.Read("f_UpdateInterval", f_UpdateInterval);
}

void ShowFPS::Start() {
    f_LastInterval = RealTime();
    i_Frames = 0;
}

void ShowFPS::Update() {
    ++i_Frames;
    float now = RealTime();
    if (now > f_LastInterval + f_UpdateInterval) {
        f_Fps = static_cast<float>(i_Frames) / (now - f_LastInterval);
        i_Frames = 0;
        f_LastInterval = now;
    }
}

void ShowFPS::OnGUI() {
    char text[32];
    std::snprintf(text, sizeof text, "FPS:%.2f", static_cast<double>(f_Fps));
    engine::GUI::SetColor(engine::Color::Black());
    // The label is laid out for a 1080 x 1920 screen and scaled like the canvas, so it reads the same on a
    // small window as on a phone.
    float k = engine::Canvas::ScaleFactorFor(
        GetGameObject().GetWorld().System<engine::UiSystem>().ScreenSize(), {1080, 1920});
    engine::GUIStyle style;
    style.FontSize = std::max(8, static_cast<int>(std::lround(30 * k)));
    engine::GUI::Label({0, 100 * k, 300 * k, 200 * k}, text, style);
}

} // namespace game
