/*
 * Places the base and knob from the state of the Joystick on the same object. It works in
 * LateUpdate, after Update has had its chance to change the direction, and hides both parts when
 * the stick is not held or a part is missing.
 */
#include "engine/ui/JoystickView.h"

#include "engine/core/FieldReader.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {
Handle<RectTransform> RectAt(FieldReader& reader, const char* key) {
    GameObject* go = reader.ObjectRef(key);
    return go ? Handle<RectTransform>(go->GetRectTransform()) : Handle<RectTransform>();
}
} // namespace

void JoystickView::Read(FieldReader& reader) {
    Base = RectAt(reader, "base");
    Knob = RectAt(reader, "knob");
}

void JoystickView::Show(bool shown) {
    for (RectTransform* part : {Base.Get(), Knob.Get()}) {
        // SetActive is called only on a real change, as Show runs every LateUpdate.
        if (part && part->GetGameObject().ActiveSelf() != shown) {
            part->GetGameObject().SetActive(shown);
        }
    }
}

void JoystickView::LateUpdate() {
    Joystick* stick = GetComponent<Joystick>();
    // Keys and sticks steer without a press: the on-screen stick shows only under a finger or the mouse.
    if (!stick || !stick->IsHeld() || !Base || !Knob || stick->PressPoint() == Vec2{0, 0}) {
        Show(false);
        return;
    }
    Show(true);
    UiSystem& ui = GetGameObject().GetWorld().System<UiSystem>();
    Canvas* canvas = UiSystem::CanvasOf(GetTransform());
    float scale = canvas ? canvas->ScaleFactor() : 1;
    Vec2 press = stick->PressPoint();
    ui.SetScreenPosition(*Base, press);
    // Radius is in canvas units, so it is scaled to pixels: radius 150, scale 2 and direction
    // (0.5, 0) put the knob 150 pixels right of the press.
    ui.SetScreenPosition(*Knob, press + stick->Direction() * (stick->Radius * scale));
}

} // namespace engine
