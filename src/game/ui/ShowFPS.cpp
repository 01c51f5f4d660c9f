#include "game/ui/ShowFPS.h"

#include "engine/core/FieldReader.h"
#include "engine/core/Time.h"
#include "engine/ui/GUI.h"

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
    engine::GUIStyle style;
    style.FontSize = 30;
    engine::GUI::Label({0, 100, 300, 200}, text, style);
}

} // namespace game
