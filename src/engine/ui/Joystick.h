#pragma once
// The on-screen joystick's model: a direction of length 0 to 1, zero when released. A press on its object
// (it needs a raycast-target graphic there or below) holds it, and dragging deflects it from the point of the
// press; a drag of Radius canvas units is full deflection.

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/ui/PointerHandler.h"

#include <functional>

namespace engine {

class Joystick : public Behaviour, public IPointerHandler {
public:
    // Movements shorter than this fraction of the full deflection read as zero.
    float DeadZone = 0.05f;
    // Drag distance of full deflection, in canvas units.
    float Radius = 150;

    Vec2 Direction() const { return _direction; }
    bool IsHeld() const { return _held; }
    // Screen point of the press that holds the joystick, for drawing its base there.
    Vec2 PressPoint() const { return _pressPoint; }
    // Feeds a raw deflection (pointer drag, keys, stick); longer than 1 is clamped to 1.
    void SetInput(Vec2 raw);
    void Release();
    // A source asked once a frame for the deflection; empty leaves the joystick to other inputs. A pointer
    // holding the joystick wins over the source.
    void SetInputSource(std::function<Vec2()> source) { _source = std::move(source); }

    void Update() override;
    void OnDisable() override;
    void OnPointerDown(const PointerEventData& data) override;
    void OnDrag(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;
    void Read(FieldReader& reader) override;

private:
    Vec2 _direction{};
    bool _held = false;
    bool _pointerHeld = false;
    Vec2 _pressPoint{};
    std::function<Vec2()> _source;
};

} // namespace engine
