#pragma once
// The on-screen joystick's model: a direction of length 0 to 1, zero when released.

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

#include <functional>

namespace engine {

class Joystick : public Behaviour {
public:
    // Movements shorter than this fraction of the full deflection read as zero.
    float DeadZone = 0.05f;

    Vec2 Direction() const { return _direction; }
    bool IsHeld() const { return _held; }
    // Feeds a raw deflection (pointer drag, keys, stick); longer than 1 is clamped to 1.
    void SetInput(Vec2 raw);
    void Release();
    // A source asked once a frame for the deflection; empty leaves the joystick to other inputs.
    void SetInputSource(std::function<Vec2()> source) { _source = std::move(source); }

    void Update() override;
    void OnDisable() override { Release(); }
    void Read(FieldReader& reader) override;

private:
    Vec2 _direction{};
    bool _held = false;
    std::function<Vec2()> _source;
};

} // namespace engine
