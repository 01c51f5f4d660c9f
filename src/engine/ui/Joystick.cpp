/*
 * Keeps one direction fed by either a pointer or a polled source. Pointer events set _pointerHeld,
 * which makes Update ignore the source until Release clears it.
 */
#include "engine/ui/Joystick.h"

#include "engine/core/FieldReader.h"

namespace engine {

void Joystick::SetInput(Vec2 raw) {
    float length = raw.Length();
    _held = true;
    if (length < DeadZone) {
        _direction = {};
    } else {
        _direction = length > 1 ? raw / length : raw;
    }
}

void Joystick::Release() {
    _held = false;
    _pointerHeld = false;
    _direction = {};
}

void Joystick::Update() {
    if (!_source || _pointerHeld) {
        return;
    }
    Vec2 raw = _source();
    // A source at rest releases the stick instead of holding it at zero.
    if (raw.x == 0 && raw.y == 0) {
        Release();
    } else {
        SetInput(raw);
    }
}

void Joystick::OnDisable() {
    Release();
}

void Joystick::OnPointerDown(const PointerEventData& data) {
    _pressPoint = data.Position;
    SetInput({});
    _pointerHeld = true;
}

void Joystick::OnDrag(const PointerEventData& data) {
    if (!_pointerHeld) {
        return;
    }
    float reach = Radius * data.ScaleFactor;
    // A zero radius or scale would divide by zero. With radius 150 and scale 2, reach is 300
    // pixels, so a 150-pixel drag gives length 0.5.
    if (reach > 0) {
        SetInput((data.Position - data.PressPosition) / reach);
    }
}

void Joystick::OnPointerUp(const PointerEventData&) {
    Release();
}

void Joystick::Read(FieldReader& reader) {
    reader.Read("deadZone", DeadZone);
    reader.Read("radius", Radius);
}

} // namespace engine
