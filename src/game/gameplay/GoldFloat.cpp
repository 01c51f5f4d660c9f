/*
 * Animates a gold pop-up from its age and draws its amount as a screen label. OnEnable restarts
 * the age, Update derives turn and scale from it while adding height step by step, and OnGUI
 * projects the current position to place the text. Removing the pop-up is not done here.
 */
#include "game/gameplay/GoldFloat.h"

#include "engine/core/FieldReader.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/GUI.h"
#include "game/config/ConfigManager.h"
#include "game/core/NumberText.h"
#include "game/gameplay/AddGold.h"

#include <algorithm>

namespace game {

namespace {
// Label size and lift above the coin, in pixels of a 1920-pixel-high screen; both follow the screen's height.
constexpr float LabelFontSize = 54;
constexpr float LabelLift = 70;
constexpr float ReferenceHeight = 1920;
const engine::Color LabelColor{1.0f, 0.86f, 0.25f, 1};
} // namespace

void GoldFloat::Read(engine::FieldReader& reader) {
    reader.Read("rise", rise);
    reader.Read("spin", spin);
}

void GoldFloat::OnEnable() {
    _age = 0;
    // The previous showing may have ended shrunk to nothing, so full size is restored.
    GetTransform().SetLocalScale(engine::Vec3::One());
}

void GoldFloat::Update() {
    float dt = engine::Time::DeltaTime();
    _age += dt;
    // The lower bound keeps the division in the fade away from zero.
    float life = std::max(ConfigManager::I().SOConfig().GoldTime, 0.1f);
    engine::Transform& t = GetTransform();
    t.SetLocalPosition(t.LocalPosition() + engine::Vec3{0, rise * dt, 0});
    t.SetLocalRotation(engine::Quat::Euler({0, spin * _age, 0}));
    // Full size for most of the life, then shrinking out in its last quarter.
    float fade = std::clamp((life - _age) / (life * 0.25f), 0.0f, 1.0f);
    // With a life of 2 s the scale is 1 until 1.5 s, 0.5 at 1.75 s and 0 from 2 s on.
    t.SetLocalScale(engine::Vec3::One() * fade);
}

void GoldFloat::OnGUI() {
    const AddGold* gold = GetComponent<AddGold>();
    engine::Camera* camera = engine::Camera::Main();
    if (!gold || !camera) {
        return;
    }
    engine::Vec3 screen = camera->WorldToScreenPoint(GetTransform().Position());
    // A point behind the camera would still project to a screen position, so its label is skipped.
    if (screen.z <= 0) {
        return;
    }
    float scale = static_cast<float>(camera->PixelHeight()) / ReferenceHeight;
    engine::GUIStyle style;
    // Adding 0.5 rounds to the nearest size: a height of 1700 gives 47.8, which becomes 48 and not
    // 47.
    style.FontSize = static_cast<int>(LabelFontSize * scale + 0.5f);
    style.Color = LabelColor;
    style.Alignment = engine::TextAnchor::MiddleCenter;
    // Screen y counts up from the bottom and GUI y down from the top: at height 1920, y = 500
    // becomes 1420, and the lift brings it to 1350.
    float top = static_cast<float>(camera->PixelHeight()) - screen.y - LabelLift * scale;
    float width = 300 * scale, height = 80 * scale;
    engine::GUI::Label({screen.x - width / 2, top - height / 2, width, height},
                       "+" + GeneralFloatText(gold->Credited()), style);
}

} // namespace game
