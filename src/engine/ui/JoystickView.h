#pragma once
// The joystick as the player sees it: a base that appears where the finger pressed and a knob that follows
// the drag, both hidden while nothing holds the stick.

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

class Joystick;

class JoystickView : public Behaviour {
public:
    Handle<RectTransform> Base;
    Handle<RectTransform> Knob;

    void LateUpdate() override;
    void Read(FieldReader& reader) override;

private:
    void Show(bool shown);
};

} // namespace engine
