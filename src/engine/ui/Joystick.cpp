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
    _direction = {};
}

void Joystick::Update() {
    if (!_source) {
        return;
    }
    Vec2 raw = _source();
    if (raw.x == 0 && raw.y == 0) {
        Release();
    } else {
        SetInput(raw);
    }
}

void Joystick::Read(FieldReader& reader) {
    reader.Read("deadZone", DeadZone);
}

} // namespace engine
